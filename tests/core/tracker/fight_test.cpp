#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

#include "tests/core/tracker/tracker_fixture.h"

namespace stampix {
namespace {

using std::chrono::milliseconds;

std::u16string TimeAt(int second) {
  const int s = 6 + second;
  return u"21:05:" + std::u16string{static_cast<char16_t>(u'0' + s / 10 % 6),
                                    static_cast<char16_t>(u'0' + s % 10)};
}

// The desktop as the front ends drive the tracker: a tick every 250 ms, and
// one at once for each rename event. The program of window `fighter` puts
// its own title back 1 ms after every write it sees, which raises such an
// event. Counts the writes into it per second over `seconds` seconds.
class FightTest : public TrackerTest {
 protected:
  static constexpr int kSeconds = 12;

  std::array<int, kSeconds> Run(WindowHandle fighter, const std::u16string& own, bool& reverting) {
    std::array<int, kSeconds> perSecond{};
    int revertAt = -1;
    desktop.SetAfterWrite([&](WindowHandle w) {
      if (w == fighter && reverting) revertAt = elapsed_ + 1;
    });
    bool tickDue = true;
    const auto start = now;
    for (elapsed_ = 0; elapsed_ < kSeconds * 1000; ++elapsed_) {
      now = start + milliseconds(elapsed_);
      time = TimeAt(elapsed_ / 1000);
      if (elapsed_ == revertAt) {
        desktop.SetCaption(fighter, own);
        tickDue = true;  // its rename event
      }
      if (elapsed_ % 250 == 0) tickDue = true;
      if (!tickDue) continue;
      tickDue = false;
      const int before = desktop.CountersOf(fighter).writes;
      Tick();
      perSecond[static_cast<std::size_t>(elapsed_ / 1000)] +=
          desktop.CountersOf(fighter).writes - before;
    }
    desktop.SetAfterWrite({});
    return perSecond;
  }

  int elapsed_ = 0;
};

TEST_F(FightTest, ProgramThatPutsItsTitleBackIsWrittenAtMostTwiceASecond) {
  const WindowHandle fighter = desktop.AddWindow(u"Fighter");
  desktop.SetForeground(fighter);
  bool reverting = true;
  const std::array<int, kSeconds> perSecond = Run(fighter, u"Fighter", reverting);
  int total = 0;
  for (std::size_t second = 0; second < perSecond.size(); ++second) {
    SCOPED_TRACE(second);
    EXPECT_LE(perSecond[second], 2);
    total += perSecond[second];
  }
  // Tried again after each pause, the pauses growing: 0 s, 4 s, 12 s.
  EXPECT_GE(total, 3);
  EXPECT_LE(total, 4);
  EXPECT_EQ(desktop.Caption(fighter), u"Fighter");
  EXPECT_EQ(tracker.WhyNotStamped(), NotStampedReason::kPutsItsTitleBack);
  EXPECT_EQ(tracker.OldCaption(), u"Fighter");
}

TEST_F(FightTest, ProgramThatStopsFightingIsStampedAgainAfterThePause) {
  const WindowHandle fighter = desktop.AddWindow(u"Fighter");
  desktop.SetForeground(fighter);
  bool reverting = true;
  Run(fighter, u"Fighter", reverting);
  ASSERT_TRUE(tracker.WhyNotStamped().has_value());

  reverting = false;
  const std::optional<milliseconds> pause = tracker.TickWantedIn();
  ASSERT_TRUE(pause.has_value());
  EXPECT_GT(*pause, milliseconds(0));
  EXPECT_LE(*pause, FightGuard::kLongestPause);
  Advance(*pause);
  time = u"21:06:00";
  Tick();
  EXPECT_EQ(desktop.Caption(fighter), u"Fighter - 21:06:00");
  EXPECT_FALSE(tracker.WhyNotStamped().has_value());
}

TEST_F(FightTest, FighterIsStampedAtOnceWhenItComesToTheFrontAgain) {
  const WindowHandle fighter = desktop.AddWindow(u"Fighter");
  const WindowHandle other = desktop.AddWindow(u"Notes");
  desktop.SetForeground(fighter);
  bool reverting = true;
  Run(fighter, u"Fighter", reverting);
  ASSERT_TRUE(tracker.WhyNotStamped().has_value());

  desktop.SetForeground(other);
  Tick();
  EXPECT_FALSE(tracker.WhyNotStamped().has_value());
  desktop.SetForeground(fighter);
  Tick();
  Tick();
  EXPECT_EQ(desktop.Caption(fighter), u"Fighter - " + time);
}

// Each time the program still puts its title back after a pause, the next
// pause is twice as long, up to the longest.
TEST(FightGuard, PausesDoubleUpToTheLongest) {
  using Clock = FightGuard::Clock;
  FightGuard guard;
  Clock::time_point now{std::chrono::hours(1)};
  const auto writeAndRevert = [&] {
    ASSERT_TRUE(guard.MayWrite(now));
    guard.Wrote(now);
    now += milliseconds(5);
    ASSERT_TRUE(guard.SoonAfterWrite(now));
    guard.Reverted(now);
  };
  writeAndRevert();
  EXPECT_FALSE(guard.LeftAlone());  // once is no fight
  now += milliseconds(100);
  writeAndRevert();
  ASSERT_TRUE(guard.LeftAlone());
  const long long expected[] = {4000, 8000, 16000, 32000, 64000, 64000};
  for (const long long pause : expected) {
    SCOPED_TRACE(pause);
    const auto until = guard.TickWantedAt(now);
    ASSERT_TRUE(until.has_value());
    EXPECT_EQ(std::chrono::duration_cast<milliseconds>(*until - now).count(), pause);
    now += milliseconds(pause - 1);
    EXPECT_FALSE(guard.MayWrite(now));
    now += milliseconds(1);
    writeAndRevert();
    EXPECT_TRUE(guard.LeftAlone());
  }
  guard.Reset();
  EXPECT_TRUE(guard.MayWrite(now));
  EXPECT_FALSE(guard.TickWantedAt(now).has_value());
}

// One put-back is no fight: a program may reset its title once.
TEST_F(TrackerTest, SingleRevertIsStampedOverAtOnce) {
  const WindowHandle a = desktop.AddWindow(u"Editor");
  StampWindow(a);
  Advance(milliseconds(300));
  desktop.SetCaption(a, u"Editor");
  Tick();
  EXPECT_EQ(desktop.Caption(a), u"Editor - 21:05:06");
  EXPECT_FALSE(tracker.WhyNotStamped().has_value());
}

// A program's own rename right after our write is its new name, not a
// revert, and is taken in within the same tick.
TEST_F(TrackerTest, OrdinaryRenamesAreTakenInAtOnceAndNeverCountAsAFight) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  StampWindow(a);
  const char16_t* names[] = {u"Summary - Editor", u"Draft - Editor", u"Final - Editor"};
  for (const char16_t* name : names) {
    Advance(milliseconds(300));
    desktop.SetCaption(a, name);
    Tick();
    EXPECT_EQ(desktop.Caption(a), std::u16string(name) + u" - 21:05:06");
  }
  EXPECT_FALSE(tracker.WhyNotStamped().has_value());
  EXPECT_EQ(tracker.OldCaption(), u"Final - Editor");
}

// Renames faster than the clock step are taken in once per step: the last
// one of a step is stamped when the step is over.
TEST_F(TrackerTest, RenamesWithinOneStepWaitForTheNextStep) {
  tracker.SetRenameStep(milliseconds(250));
  const WindowHandle a = desktop.AddWindow(u"0%");
  StampWindow(a);
  Advance(milliseconds(1000));
  desktop.SetCaption(a, u"1%");
  Tick();
  ASSERT_EQ(desktop.Caption(a), u"1% - 21:05:06");
  const int writes = desktop.CountersOf(a).writes;

  Advance(milliseconds(10));
  desktop.SetCaption(a, u"2%");
  Tick();
  Advance(milliseconds(10));
  desktop.SetCaption(a, u"3%");
  Tick();
  EXPECT_EQ(desktop.CountersOf(a).writes, writes);
  EXPECT_EQ(desktop.Caption(a), u"3%");
  EXPECT_EQ(tracker.TickWantedIn(), milliseconds(230));

  Advance(milliseconds(230));
  Tick();
  EXPECT_EQ(desktop.Caption(a), u"3% - 21:05:06");
  EXPECT_EQ(desktop.CountersOf(a).writes, writes + 1);
  EXPECT_FALSE(tracker.TickWantedIn().has_value());
  // A focus change meanwhile restores the name the window has now.
  desktop.SetCaption(a, u"4%");
  tracker.ReleaseTarget();
  EXPECT_EQ(desktop.Caption(a), u"4%");
}

}  // namespace
}  // namespace stampix
