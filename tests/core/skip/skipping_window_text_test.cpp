/*
 * Checks a filter that sits between the title tracker and the desktop and hides windows of skipped
 * programs. The tracker asks it for the window in front; for a skipped program it answers 0, as if
 * there were none, so the tracker gives its last target back and leaves the skipped window
 * untouched. The tests change the skip list, the program names and the foreground window between
 * ticks and compare captions and call counters. The filter also supplies the program name for the
 * menu, with a fallback that depends on the platform.
 */
#include "core/skip/skipping_window_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/tracker/title_tracker.h"
#include "platform/sim/simulated_desktop.h"

namespace stampix {
namespace {

// Program names by window, counting how often the platform is asked.
class FakeProgramNames final : public ProgramNames {
 public:
  std::u16string ProgramOf(WindowHandle window) override {
    ++asked;
    const auto found = names.find(window);
    // A window missing from the map yields an empty name, which stands for a window the platform
    // cannot name.
    return found != names.end() ? found->second : std::u16string();
  }
  ProgramFallback FallbackInFront() override { return fallback; }
  std::map<WindowHandle, std::u16string> names;
  ProgramFallback fallback = ProgramFallback::kLastWhenUnnamed;
  int asked = 0;
};

class SkippingTest : public ::testing::Test {
 protected:
  void Tick() { tracker.Tick(fixString); }
  void TickTimes(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }

  SimulatedDesktop desktop;
  FakeProgramNames names;
  SkipList skipped{NameCase::kSensitive};
  // Refers to the names and the skip list, so tests can change either after construction and the
  // next tick sees it.
  SkippingWindowText windows{desktop, names, skipped};
  TitleTracker tracker{windows};
  // The time is fixed, so a stamped caption does not change from tick to tick, and a growing write
  // counter means something other than the clock caused the write.
  TitleTracker::FixStringFn fixString = [](const std::u16string& base) {
    return base + u" - 21:05:06";
  };
  WindowHandle editor = desktop.AddWindow(u"Notes");
  WindowHandle recorder = desktop.AddWindow(u"Recording");
};

TEST_F(SkippingTest, SkippedWindowInFrontIsNeverWrittenAndThePreviousTargetIsGivenBack) {
  names.names = {{editor, u"gedit"}, {recorder, u"obs"}};
  skipped.Assign({u"obs"});
  desktop.SetForeground(editor);
  TickTimes(2);
  ASSERT_EQ(desktop.Caption(editor), u"Notes - 21:05:06");

  desktop.SetForeground(recorder);
  TickTimes(20);
  EXPECT_EQ(desktop.Caption(editor), u"Notes");
  EXPECT_EQ(desktop.Caption(recorder), u"Recording");
  EXPECT_EQ(desktop.CountersOf(recorder).writes, 0);
  // Not even the caption is read: the window is filtered out before the tracker gets its handle.
  EXPECT_EQ(desktop.CountersOf(recorder).textReads, 0) << "treated like no window in front";

  desktop.SetForeground(editor);
  TickTimes(2);
  EXPECT_EQ(desktop.Caption(editor), u"Notes - 21:05:06");
}

TEST_F(SkippingTest, TargetWhoseProgramBecomesSkippedGetsItsCaptionBackAtTheNextTick) {
  names.names = {{editor, u"gedit"}};
  desktop.SetForeground(editor);
  TickTimes(2);
  ASSERT_EQ(desktop.Caption(editor), u"Notes - 21:05:06");

  // Toggle returns whether the program is skipped afterwards: true here as it is added, false
  // below as it is removed.
  ASSERT_TRUE(skipped.Toggle(windows.ProgramInFront()));
  // No focus change happens, so the list has to be consulted at each tick and not only when a
  // window comes to the front.
  Tick();
  EXPECT_EQ(desktop.Caption(editor), u"Notes");
  // Taken after the caption was given back, so that write is not counted; from here on the counter
  // must stand still.
  const int writes = desktop.CountersOf(editor).writes;
  TickTimes(10);
  EXPECT_EQ(desktop.CountersOf(editor).writes, writes);

  ASSERT_FALSE(skipped.Toggle(u"gedit"));
  TickTimes(2);
  EXPECT_EQ(desktop.Caption(editor), u"Notes - 21:05:06");
}

TEST_F(SkippingTest, PlatformIsAskedForANameOnlyWhenAnotherWindowComesToTheFront) {
  names.names = {{editor, u"gedit"}, {recorder, u"obs"}};
  desktop.SetForeground(editor);
  TickTimes(10);
  // Ten ticks, one question: the name is kept while the same window stays in front.
  EXPECT_EQ(names.asked, 1);
  desktop.SetForeground(recorder);
  TickTimes(10);
  EXPECT_EQ(names.asked, 2);
}

TEST_F(SkippingTest, HandleReusedByAnotherWindowIsNamedAfresh) {
  names.names = {{editor, u"gedit"}};
  skipped.Assign({u"obs"});
  desktop.SetForeground(editor);
  TickTimes(2);
  desktop.CloseWindow(editor);
  // No tick runs between closing and reuse, so the filter sees the same handle in front before and
  // after. A name kept by handle alone would still be "gedit", and the skipped program would be
  // stamped.
  desktop.AddWindowAt(editor, u"Scene");
  names.names[editor] = u"obs";
  desktop.SetForeground(editor);
  TickTimes(5);
  EXPECT_EQ(desktop.Caption(editor), u"Scene");
  // Counts the new window's writes; the two ticks above stamped the one that was closed.
  EXPECT_EQ(desktop.CountersOf(editor).writes, 0);
}

TEST_F(SkippingTest, ProgramInFrontFallsBackToTheLastNamedWindow) {
  names.names = {{editor, u"gedit"}};
  EXPECT_EQ(windows.ProgramInFront(), u"") << "nothing in front yet";
  desktop.SetForeground(editor);
  // No tick has run, so this call itself both asks for the name and remembers it for the fallback
  // below.
  EXPECT_EQ(windows.ProgramInFront(), u"gedit");
  // The shell's taskbar, which the platform does not name, after a tray click.
  desktop.SetForeground(recorder);
  EXPECT_EQ(windows.ProgramInFront(), u"gedit");
}

TEST_F(SkippingTest, ProgramInFrontIsAskedAfreshEachTimeTheMenuOpens) {
  // A program that names its window only after mapping it: the name it
  // had when it came to the front is not kept.
  names.names = {{editor, u"spotify"}};
  desktop.SetForeground(editor);
  TickTimes(2);
  ASSERT_EQ(windows.ProgramInFront(), u"spotify");
  names.names[editor] = u"Spotify";
  // Ticks reuse the kept name, but this call asks again without a focus change. Otherwise the menu
  // would add "spotify" to a case-sensitive list, where it never matches "Spotify".
  EXPECT_EQ(windows.ProgramInFront(), u"Spotify");
}

TEST_F(SkippingTest, SkipListOfInsensitiveNamesMatchesClassAndProcessName) {
  SkipList insensitive{NameCase::kInsensitive};
  SkippingWindowText insensitiveWindows{desktop, names, insensitive};
  insensitive.Assign({u"Spotify"});
  names.names = {{editor, u"spotify"}};
  desktop.SetForeground(editor);
  // 0 is the handle for no window in front.
  EXPECT_EQ(insensitiveWindows.GetForegroundWindow(), 0U) << "stored by class, named by process";
}

// What the menu offers once gedit was named and then either a window that
// names no program, or no window at all, is in front.
struct FallbackCase {
  const char* name;
  ProgramFallback fallback;
  // Expected name when the window in front has none; an empty string means that the menu has no
  // program to offer.
  const char16_t* unnamedWindowInFront;
  const char16_t* noWindowInFront;
};

class FallbackTest : public SkippingTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackTest, OffersTheLastProgramOnlyWhereThePlatformSays) {
  const FallbackCase& c = GetParam();
  names.fallback = c.fallback;
  names.names = {{editor, u"gedit"}};
  desktop.SetForeground(editor);
  ASSERT_EQ(windows.ProgramInFront(), u"gedit");
  // The recorder is left out of the names map, which makes it the unnamed window.
  desktop.SetForeground(recorder);
  EXPECT_EQ(windows.ProgramInFront(), c.unnamedWindowInFront);
  // Follows the unnamed window on purpose: in the X11 case that one gives an empty name, yet
  // "gedit" is offered again here, so an unnamed window must not wipe out the last name.
  desktop.SetForeground(0);
  EXPECT_EQ(windows.ProgramInFront(), c.noWindowInFront);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, FallbackTest,
    ::testing::Values(FallbackCase{"WindowsTaskbar", ProgramFallback::kLastWhenUnnamed, u"gedit",
                                   u"gedit"},
                      FallbackCase{"X11", ProgramFallback::kLastWhenNoWindow, u"", u"gedit"},
                      FallbackCase{"XWayland", ProgramFallback::kNone, u"", u""}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return info.param.name; });

}  // namespace
}  // namespace stampix
