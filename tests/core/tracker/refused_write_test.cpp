#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/core/tracker/tracker_fixture.h"

namespace stampix {
namespace {

// Windows that cannot be stamped are tried once each time they come to the
// front, never on every tick, and the tracker says why.
TEST_F(TrackerTest, WindowThatCannotBeStampedIsTriedOncePerVisitToTheFront) {
  struct Case {
    const char* name;
    // Refused so; none: takes the write and keeps showing its own caption.
    std::optional<WriteOutcome> refusal;
    NotStampedReason why;
  };
  const Case cases[] = {
      {"elevated program", WriteOutcome::kAccessDenied, NotStampedReason::kRunsWithMoreRights},
      {"answers that it takes none", WriteOutcome::kRefused, NotStampedReason::kKeepsNoCaption},
      {"keeps its own caption", std::nullopt, NotStampedReason::kKeepsNoCaption},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedDesktop desk;
    TitleTracker tracker2(desk, [this] { return now; });
    const WindowHandle admin = desk.AddWindow(u"Task Manager");
    const WindowHandle other = desk.AddWindow(u"Notes");
    if (c.refusal) {
      desk.SetRefusesWrites(admin, true, *c.refusal);
    } else {
      desk.SetTransform(admin, [](const std::u16string&) { return u"Task Manager"; });
    }
    for (int visit = 1; visit <= 2; ++visit) {
      SCOPED_TRACE(visit);
      desk.SetForeground(admin);
      for (int tick = 0; tick < 8; ++tick) {
        time = tick % 2 == 0 ? u"21:05:06" : u"21:05:07";
        Advance(std::chrono::milliseconds(250));
        tracker2.Tick(fixString);
      }
      EXPECT_EQ(desk.CountersOf(admin).writes, visit);
      EXPECT_EQ(tracker2.WhyNotStamped(), c.why);
      EXPECT_EQ(tracker2.OldCaption(), u"Task Manager");
      EXPECT_FALSE(tracker2.TickWantedIn().has_value());

      desk.SetForeground(other);
      tracker2.Tick(fixString);
      EXPECT_FALSE(tracker2.WhyNotStamped().has_value());
      // Nothing of ours went in, so nothing is written back.
      EXPECT_EQ(desk.CountersOf(admin).writes, visit);
      EXPECT_EQ(desk.Caption(admin), u"Task Manager");
    }
  }
}

// Rights that change while it is in front (say, the program restarted) are
// seen on its next visit.
TEST_F(TrackerTest, WindowStampedOnceItNoLongerRefuses) {
  const WindowHandle a = desktop.AddWindow(u"Setup");
  const WindowHandle b = desktop.AddWindow(u"Notes");
  desktop.SetRefusesWrites(a, true, WriteOutcome::kAccessDenied);
  StampWindow(a);
  ASSERT_EQ(desktop.Caption(a), u"Setup");
  desktop.SetRefusesWrites(a, false);
  Tick();
  EXPECT_EQ(desktop.Caption(a), u"Setup");

  desktop.SetForeground(b);
  Tick();
  StampWindow(a);
  EXPECT_EQ(desktop.Caption(a), u"Setup - 21:05:06");
  EXPECT_FALSE(tracker.WhyNotStamped().has_value());
}

}  // namespace
}  // namespace stampix
