/*
 * Drives the tracker through the shared fixture with a recording TargetObserver and compares the
 * calls it received. SetUp registers the observer before the first tick, so a test's log starts
 * with its first take. Ticks, caption changes and releases then append lines in call order, while
 * window identities go to a second list. Together the tests hold the rule that the observer hears
 * of takes, releases and changes of a window's own caption, but not of stamps.
 */
#include "core/tracker/target_observer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/tracker/tracker_fixture.h"

namespace stampix {
namespace {

// Keeps the calls as readable lines: "taken 65552 Report - Editor".
class RecordingObserver final : public TargetObserver {
 public:
  void TargetTaken(WindowHandle target, std::uint64_t identity,
                   const std::u16string& ownCaption) override {
    calls.push_back("taken " + std::to_string(target) + " " + Narrow(ownCaption));
    identities.push_back(identity);
  }
  void OwnCaptionChanged(WindowHandle target, const std::u16string& ownCaption) override {
    calls.push_back("changed " + std::to_string(target) + " " + Narrow(ownCaption));
  }
  void TargetReleased(WindowHandle target) override {
    calls.push_back("released " + std::to_string(target));
  }

  std::vector<std::string> calls;
  std::vector<std::uint64_t> identities;

 private:
  // Turns each UTF-16 unit into one char, which keeps text only if it is ASCII, as the captions
  // here are.
  static std::string Narrow(const std::u16string& text) { return {text.begin(), text.end()}; }
};

class TargetObserverTest : public TrackerTest {
 protected:
  void SetUp() override { tracker.SetTargetObserver(&observer); }

  std::string Id(WindowHandle window) const { return std::to_string(window); }

  RecordingObserver observer;
};

TEST_F(TargetObserverTest, ToldOfTargetsAndOwnCaptionsOnly) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  const WindowHandle b = desktop.AddWindow(u"Notes");
  StampWindow(a);
  for (int tick = 0; tick < 3; ++tick) {
    time = u"21:05:1" + std::u16string(1, static_cast<char16_t>(u'0' + tick));
    Tick();  // stamps: no calls
  }
  desktop.SetCaption(a, u"Summary - Editor");
  Tick();
  desktop.SetForeground(b);
  Tick();
  tracker.ReleaseTarget();
  // The second release finds no target and must add no call.
  tracker.ReleaseTarget();
  desktop.SetForeground(0);
  Tick();

  EXPECT_THAT(observer.calls,
              ::testing::ElementsAre("taken " + Id(a) + " Report - Editor",
                                     "changed " + Id(a) + " Summary - Editor", "released " + Id(a),
                                     "taken " + Id(b) + " Notes", "released " + Id(b)));
  EXPECT_THAT(observer.identities,
              ::testing::ElementsAre(desktop.WindowIdentity(a), desktop.WindowIdentity(b)));
}

TEST_F(TargetObserverTest, SilentOnSteadyRefusedAndAlteredStamps) {
  struct Case {
    const char* name;
    bool refuses;
    bool cuts;
  };
  const Case cases[] = {{"steady", false, false}, {"refused", true, false}, {"cut", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer.calls.clear();
    const WindowHandle w = desktop.AddWindow(u"Report - Editor");
    desktop.SetRefusesWrites(w, c.refuses);
    // Cuts to 17 units: the own caption has 15 and still fits, but the stamp is kept as "Report -
    // Editor -".
    if (c.cuts) desktop.SetTransform(w, [](const std::u16string& t) { return t.substr(0, 17); });
    desktop.SetForeground(w);
    Tick();
    ASSERT_EQ(observer.calls.size(), 1u);  // the take
    observer.calls.clear();
    const int writes = desktop.CountersOf(w).writes;

    for (int tick = 0; tick < 5; ++tick) Tick();
    // Proves that the ticks did try to stamp, so the empty call list is not due to idleness.
    EXPECT_GT(desktop.CountersOf(w).writes, writes);
    EXPECT_THAT(observer.calls, ::testing::IsEmpty());
    tracker.ReleaseTarget();
  }
}

TEST_F(TargetObserverTest, ReusedHandleInForegroundIsReportedAsNewTarget) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  StampWindow(a);
  desktop.CloseWindow(a);
  desktop.AddWindowAt(a, u"Stranger");
  desktop.SetForeground(a);
  observer.calls.clear();
  observer.identities.clear();

  Tick();
  // No released call for the closed window comes first; the take alone marks the change.
  EXPECT_THAT(observer.calls, ::testing::ElementsAre("taken " + Id(a) + " Stranger"));
  EXPECT_THAT(observer.identities, ::testing::ElementsAre(desktop.WindowIdentity(a)));
}

TEST_F(TargetObserverTest, RestoreThatAltersOwnCaptionIsReported) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  // Set after the window has its caption, so the tracker takes the full text. The restore then
  // writes "Report - Editor", of which the window keeps "Report".
  desktop.SetTransform(a, [](const std::u16string& t) { return t.substr(0, 6); });
  StampWindow(a);
  observer.calls.clear();

  tracker.RestoreCaption();
  EXPECT_THAT(observer.calls, ::testing::ElementsAre("changed " + Id(a) + " Report"));
  EXPECT_EQ(tracker.hWndTarget(), a);
}

}  // namespace
}  // namespace stampix
