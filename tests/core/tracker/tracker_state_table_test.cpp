// Every row of the tracker's state table: from No target or from Tracking W
// (W stamped), one event, then where the tracker stands and what changed.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/core/tracker/tracker_fixture.h"

namespace stampix {
namespace {

enum class Start { kNoTarget, kTrackingW };
enum class Event { kTickForeground0, kTickForegroundW, kTickForegroundF, kRelease, kRestore };
// The values index the expected handles in the test, so their order must match that array: 0, w,
// f.
enum class Target { kNone, kW, kF };

struct Row {
  const char* name;
  Start start;
  Event event;
  Target target;
  std::u16string captionW;
  // F is at most taken in a row, since an event is a single tick, so it keeps "Notes" throughout.
  std::u16string captionF;
  std::u16string oldCaption;
  int writes;  // during the event
};

// Keeps the test list readable: the row's name instead of its bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class TrackerStateTable : public TrackerTest, public ::testing::WithParamInterface<Row> {};

TEST_P(TrackerStateTable, EventLeadsToState) {
  const Row& row = GetParam();
  const WindowHandle w = desktop.AddWindow(u"Report - Editor");
  const WindowHandle f = desktop.AddWindow(u"Notes");
  // Without this step the tracker has not ticked at all, so OldCaption is still empty in rows that
  // start without a target.
  if (row.start == Start::kTrackingW) {
    StampWindow(w);
    ASSERT_EQ(desktop.Caption(w), u"Report - Editor - 21:05:06");
  }
  // The clock moves on after the setup, so a tick that stays on W has a new stamp to write.
  time = u"21:05:07";
  const int writesBefore = Writes();

  switch (row.event) {
    case Event::kTickForeground0:
      desktop.SetForeground(0);
      Tick();
      break;
    case Event::kTickForegroundW:
      desktop.SetForeground(w);
      Tick();
      break;
    case Event::kTickForegroundF:
      desktop.SetForeground(f);
      Tick();
      break;
    case Event::kRelease:
      tracker.ReleaseTarget();
      break;
    case Event::kRestore:
      tracker.RestoreCaption();
      break;
  }

  // Ordered like Target: kF has the value 2 and picks f.
  const WindowHandle expected[] = {0, w, f};
  EXPECT_EQ(tracker.hWndTarget(), expected[static_cast<int>(row.target)]);
  EXPECT_EQ(desktop.Caption(w), row.captionW);
  EXPECT_EQ(desktop.Caption(f), row.captionF);
  EXPECT_EQ(tracker.OldCaption(), row.oldCaption);
  // Counts over both windows, so a stray write to the other one would show here too.
  EXPECT_EQ(Writes() - writesBefore, row.writes);
}

// From Tracking W, release, restore and the loss of the foreground each write W's own caption back
// once. They differ in what remains: restore keeps W as the target, release drops it but leaves
// OldCaption, and a tick with foreground 0 drops it and empties OldCaption. A tick on F also
// writes once, to restore W, and OldCaption becomes "Notes".
const Row kRows[] = {
    {"NoTargetForeground0", Start::kNoTarget, Event::kTickForeground0, Target::kNone,
     u"Report - Editor", u"Notes", u"", 0},
    {"NoTargetForegroundF", Start::kNoTarget, Event::kTickForegroundF, Target::kF,
     u"Report - Editor", u"Notes", u"Notes", 0},
    {"NoTargetRelease", Start::kNoTarget, Event::kRelease, Target::kNone, u"Report - Editor",
     u"Notes", u"", 0},
    {"NoTargetRestore", Start::kNoTarget, Event::kRestore, Target::kNone, u"Report - Editor",
     u"Notes", u"", 0},
    {"TrackingWForegroundW", Start::kTrackingW, Event::kTickForegroundW, Target::kW,
     u"Report - Editor - 21:05:07", u"Notes", u"Report - Editor", 1},
    {"TrackingWForegroundF", Start::kTrackingW, Event::kTickForegroundF, Target::kF,
     u"Report - Editor", u"Notes", u"Notes", 1},
    {"TrackingWForeground0", Start::kTrackingW, Event::kTickForeground0, Target::kNone,
     u"Report - Editor", u"Notes", u"", 1},
    {"TrackingWRelease", Start::kTrackingW, Event::kRelease, Target::kNone, u"Report - Editor",
     u"Notes", u"Report - Editor", 1},
    {"TrackingWRestore", Start::kTrackingW, Event::kRestore, Target::kW, u"Report - Editor",
     u"Notes", u"Report - Editor", 1},
};

// The row's name becomes part of the test's name, so names must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, TrackerStateTable, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace stampix
