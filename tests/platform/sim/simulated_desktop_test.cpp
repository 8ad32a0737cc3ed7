#include "platform/sim/simulated_desktop.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace stampix {
namespace {

TEST(SimulatedDesktop, ReadsCaptionsWithinTheBufferCount) {
  SimulatedDesktop desktop;
  const WindowHandle w = desktop.AddWindow(u"Hello");
  const WindowHandle closed = desktop.AddWindow(u"Gone");
  desktop.CloseWindow(closed);
  struct Case {
    WindowHandle window;
    std::int32_t count;
    std::int32_t length;
    std::u16string text;
  };
  // The count includes room for the terminating NUL: 3 yields the two characters "He", and 6 is
  // the smallest count that yields all five of "Hello". Counts of 1, 0 and below yield nothing,
  // while the reported length stays 5 whatever the count.
  const Case cases[] = {
      {w, 0, 5, u""},      {w, -3, 5, u""},       {w, 1, 5, u""},  {w, 3, 5, u"He"},
      {w, 6, 5, u"Hello"}, {w, 100, 5, u"Hello"}, {0, 10, 0, u""}, {closed, 10, 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window << " count " << c.count);
    EXPECT_EQ(desktop.GetWindowTextLength(c.window), c.length);
    EXPECT_EQ(desktop.GetWindowText(c.window, c.count), c.text);
    // Starts out filled, so the check shows that the old content is replaced even when there is
    // nothing to read.
    std::u16string into = u"previous";
    desktop.ReadWindowText(c.window, c.count, into);
    EXPECT_EQ(into, c.text);
  }
}

TEST(SimulatedDesktop, CountsCallsPerWindowAndInTotal) {
  SimulatedDesktop desktop;
  const WindowHandle a = desktop.AddWindow(u"A");
  const WindowHandle b = desktop.AddWindow(u"B");
  desktop.GetWindowTextLength(a);
  desktop.GetWindowText(a, 2);
  desktop.SetWindowText(a, u"A2");
  // Calls on handle 0 belong to no window but still enter the total, hence two writes and two
  // length queries there against one of each for a.
  desktop.SetWindowText(0, u"nobody");
  desktop.GetWindowTextLength(0);
  desktop.GetForegroundWindow();
  desktop.SetCaption(b, u"not counted");
  desktop.Caption(b);

  EXPECT_EQ(desktop.CountersOf(a).lengthQueries, 1);
  EXPECT_EQ(desktop.CountersOf(a).textReads, 1);
  EXPECT_EQ(desktop.CountersOf(a).writes, 1);
  EXPECT_EQ(desktop.CountersOf(b).lengthQueries + desktop.CountersOf(b).textReads +
                desktop.CountersOf(b).writes,
            0);
  EXPECT_EQ(desktop.Total().lengthQueries, 2);
  EXPECT_EQ(desktop.Total().textReads, 1);
  EXPECT_EQ(desktop.Total().writes, 2);
  EXPECT_EQ(desktop.ForegroundQueries(), 1);

  // Clears the per-window counters together with the total.
  desktop.ResetCounters();
  EXPECT_EQ(desktop.Total().writes, 0);
  EXPECT_EQ(desktop.CountersOf(a).writes, 0);
}

TEST(SimulatedDesktop, WritesAreTakenRefusedOrAltered) {
  using enum WriteOutcome;
  struct Case {
    const char* name;
    std::optional<WriteOutcome> refusal;
    bool cuts;
    std::u16string written;
    WriteOutcome outcome;
    std::u16string caption;
  };
  const Case cases[] = {
      {"plain", std::nullopt, false, u"New title", kWritten, u"New title"},
      {"ends at NUL", std::nullopt, false, std::u16string(u"New\0title", 9), kWritten, u"New"},
      {"refused", kNotWritten, false, u"New title", kNotWritten, u"Own"},
      {"access denied", kAccessDenied, false, u"New title", kAccessDenied, u"Own"},
      {"cut to four", std::nullopt, true, u"New title", kWritten, u"New "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedDesktop desktop;
    const WindowHandle w = desktop.AddWindow(u"Own");
    if (c.refusal) desktop.SetRefusesWrites(w, true, *c.refusal);
    if (c.cuts) desktop.SetTransform(w, [](const std::u16string& t) { return t.substr(0, 4); });
    EXPECT_EQ(desktop.SetWindowText(w, c.written), c.outcome);
    EXPECT_EQ(desktop.Caption(w), c.caption);
    EXPECT_EQ(desktop.CountersOf(w).writes, 1);
  }
}

TEST(SimulatedDesktop, RefusalEndsAndAfterWriteHookSeesTakenWritesOnly) {
  SimulatedDesktop desktop;
  const WindowHandle w = desktop.AddWindow(u"Own");
  int seen = 0;
  desktop.SetAfterWrite([&](WindowHandle written) {
    EXPECT_EQ(written, w);
    ++seen;
  });
  desktop.SetRefusesWrites(w, true, WriteOutcome::kAccessDenied);
  EXPECT_EQ(desktop.SetWindowText(w, u"A"), WriteOutcome::kAccessDenied);
  EXPECT_EQ(seen, 0);
  desktop.SetRefusesWrites(w, false);
  EXPECT_EQ(desktop.SetWindowText(w, u"B"), WriteOutcome::kWritten);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(desktop.Caption(w), u"B");
  EXPECT_THROW(desktop.SetRefusesWrites(w, true, WriteOutcome::kWritten), std::invalid_argument);
}

TEST(SimulatedDesktop, WritesToNoWindowChangeNothing) {
  SimulatedDesktop desktop;
  const WindowHandle a = desktop.AddWindow(u"A");
  const WindowHandle closed = desktop.AddWindow(u"Gone");
  desktop.CloseWindow(closed);
  for (WindowHandle target : {WindowHandle{0}, closed}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(desktop.SetWindowText(target, u"X"), WriteOutcome::kWindowGone);
    EXPECT_FALSE(desktop.Exists(target));
    EXPECT_EQ(desktop.Caption(target), u"");
  }
  EXPECT_EQ(desktop.Caption(a), u"A");
}

TEST(SimulatedDesktop, ReusedHandleNamesANewWindow) {
  SimulatedDesktop desktop;
  const WindowHandle a = desktop.AddWindow(u"A");
  // Identities tell apart windows that share a handle over time; 0 means there is none to report.
  const std::uint64_t first = desktop.WindowIdentity(a);
  EXPECT_NE(first, 0u);
  EXPECT_NE(desktop.WindowIdentity(desktop.AddWindow(u"B")), first);

  desktop.CloseWindow(a);
  EXPECT_EQ(desktop.WindowIdentity(a), 0u);
  // Puts a new window on the handle just freed, as a system reusing handles would. The identity
  // has to differ from the first although the handle is equal.
  desktop.AddWindowAt(a, u"Stranger");
  EXPECT_NE(desktop.WindowIdentity(a), 0u);
  EXPECT_NE(desktop.WindowIdentity(a), first);
  EXPECT_EQ(desktop.Caption(a), u"Stranger");

  // A handle must be free and nonzero to be given to a window.
  EXPECT_THROW(desktop.AddWindowAt(a, u"Twice"), std::invalid_argument);
  EXPECT_THROW(desktop.AddWindowAt(0, u"Nobody"), std::invalid_argument);
  // With reporting off, even a live window answers 0, so callers cannot take 0 as proof that a
  // window is closed.
  desktop.SetReportsIdentities(false);
  EXPECT_EQ(desktop.WindowIdentity(a), 0u);
}

TEST(SimulatedDesktop, ForegroundFollowsSetterAndClose) {
  SimulatedDesktop desktop;
  const WindowHandle a = desktop.AddWindow(u"A");
  const WindowHandle b = desktop.AddWindow(u"B");
  // Adding windows does not bring one to the foreground.
  EXPECT_EQ(desktop.GetForegroundWindow(), 0u);
  desktop.SetForeground(a);
  EXPECT_EQ(desktop.GetForegroundWindow(), a);
  // Closing a background window leaves the foreground alone; only closing the foreground window
  // itself resets it to 0.
  desktop.CloseWindow(b);
  EXPECT_EQ(desktop.GetForegroundWindow(), a);
  desktop.CloseWindow(a);
  EXPECT_EQ(desktop.GetForegroundWindow(), 0u);
}

TEST(SimulatedDesktop, SettersOnClosedHandleThrow) {
  SimulatedDesktop desktop;
  const WindowHandle a = desktop.AddWindow(u"A");
  desktop.CloseWindow(a);
  // Setters that arrange a test throw on a closed handle, unlike SetWindowText, which returns
  // false for one.
  EXPECT_THROW(desktop.SetCaption(a, u"X"), std::invalid_argument);
  EXPECT_THROW(desktop.SetRefusesWrites(a, true), std::invalid_argument);
}

}  // namespace
}  // namespace stampix
