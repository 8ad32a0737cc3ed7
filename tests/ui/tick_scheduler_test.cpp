#include "ui/tick_scheduler.h"

#include <gtest/gtest.h>

#include <ostream>

#include "core/tracker/title_tracker.h"
#include "platform/sim/fake_wake_timer.h"
#include "tests/ui/form_harness.h"
#include "tray/tray_commands.h"

namespace stampix {
namespace {

struct GridCase {
  const char* name;
  int interval;
  int second, millisecond;
  // Milliseconds from now until the stamped text changes, as given to OnIntervalGrid.
  long long untilChange;
  // Expected wait from now to the tick; never shorter than untilChange, or the tick would still
  // find the old text.
  long long due;
};

// GoogleTest finds this through the argument's namespace and prints the name in place of the raw
// bytes.
void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }

class IntervalGridTable : public ::testing::TestWithParam<GridCase> {};

TEST_P(IntervalGridTable, TickFallsOnTheFirstStepAtOrAfterTheChange) {
  const GridCase& c = GetParam();
  LocalDateTime now;
  now.second = c.second;
  now.millisecond = c.millisecond;
  EXPECT_EQ(OnIntervalGrid(std::chrono::milliseconds(c.untilChange), now, c.interval).count(),
            c.due);
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, IntervalGridTable,
    ::testing::Values(GridCase{"SecondAt250IsOnTheSecond", 250, 7, 460, 540, 540},
                      GridCase{"HundredthAt250WaitsForTheQuarter", 250, 7, 463, 7, 37},
                      GridCase{"QuarterAfterQuarter", 250, 7, 500, 1, 250},
                      GridCase{"SecondAt300IsOnTheSecond", 300, 7, 460, 540, 540},
                      GridCase{"GridAt300StartsAgainAtTheSecond", 300, 7, 950, 10, 50},
                      GridCase{"HundredthAt1IsTheHundredth", 1, 7, 463, 7, 7},
                      GridCase{"SecondAt1000", 1000, 7, 460, 540, 540},
                      GridCase{"SecondAt1500SkipsToTheStep", 1500, 7, 460, 540, 1540},
                      GridCase{"SecondAt2000OnAnEvenSecond", 2000, 7, 460, 540, 540},
                      GridCase{"SecondAt2000FromAnEvenSecond", 2000, 8, 460, 540, 1540},
                      GridCase{"MinuteAt2000IsOnTheMinute", 2000, 7, 460, 52540, 52540},
                      GridCase{"GridAt1300StartsAgainAtTheMinute", 1300, 59, 900, 1, 100},
                      GridCase{"GridAt1300Inside", 1300, 59, 0, 1, 800}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });

// Form1 over the fakes, its ticks run by a scheduler on a fake timer at
// 21:05:07.460 (the composer's clock reads 21:05:07).
class TickSchedulerTest : public ::testing::Test {
 protected:
  testing::HarnessOptions OptionsWith(TargetObserver* observer) {
    testing::HarnessOptions options;
    options.targetObserver = observer;
    // The tracker's steady clock runs with the fake timer's.
    options.steadyClock = [this] {
      return std::chrono::steady_clock::time_point(
          std::chrono::milliseconds(timer.Read().utcMilliseconds));
    };
    return options;
  }

  // Moves the timer's clock on from 21:05:07.460 (the composer's stays).
  void Elapse(int milliseconds) {
    elapsed += milliseconds;
    const int at = 7460 + elapsed;
    timer.SetTime(21, 5 + at / 60000, at / 1000 % 60, at % 1000);
  }
  int elapsed = 0;

  // releases is built without a scheduler, because the form must exist before the scheduler that
  // ticks it; the link is made here, once both do.
  TickSchedulerTest() : h(OptionsWith(&releases)) {
    releases.SetScheduler(&scheduler);
    timer.SetTime(21, 5, 7, 460);
  }

  void Start() {
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(h.form->Form_Load());
    scheduler.TimerChanged();  // what the view is told at the end of the load
  }

  // Declaration order matters from here on: h is given the address of releases, and scheduler is
  // built from the form and the timer. They are destroyed the other way round.
  ReleaseTicks releases{nullptr};
  testing::FormHarness h;
  FakeWakeTimer timer;
  // Read through the lambda whenever the scheduler asks, so clearing it plays the end of the
  // program.
  bool running = true;
  TickScheduler scheduler{*h.form, timer, [this] { return running; }};
};

// The tick that takes a window does not stamp it, so the wake runs a second one at once instead of
// waiting. At 7.460 the next second is 540 ms away.
TEST_F(TickSchedulerTest, WindowInFrontIsStampedInOneWakeThenOnTheNextSecond) {
  const WindowHandle a = h.desktop.AddWindow(u"Report - Editor");
  h.desktop.SetForeground(a);
  Start();
  EXPECT_EQ(timer.DueIn(), 0);  // the first tick right after the start-up

  scheduler.Wake();
  EXPECT_EQ(h.desktop.Caption(a), u"Report - Editor - 21:05:07");
  EXPECT_EQ(scheduler.ticks(), 2);  // the tick that took it, the one that stamped it
  EXPECT_EQ(timer.DueIn(), 540);

  // Another window to the front: restored, taken and stamped in one wake.
  const WindowHandle b = h.desktop.AddWindow(u"Notes");
  h.desktop.SetForeground(b);
  scheduler.Wake();
  EXPECT_EQ(h.desktop.Caption(a), u"Report - Editor");
  EXPECT_EQ(h.desktop.Caption(b), u"Notes - 21:05:07");
}

// With the target unchanged one tick is enough, and at exactly 8.000 the next change is a full
// 1000 ms off.
TEST_F(TickSchedulerTest, WakeWithNothingChangedRunsOneTick) {
  const WindowHandle a = h.desktop.AddWindow(u"Report - Editor");
  h.desktop.SetForeground(a);
  Start();
  scheduler.Wake();
  const long long before = scheduler.ticks();
  timer.SetTime(21, 5, 8, 0);
  h.clock.SetNow(
      {.year = 2004, .month = 3, .day = 5, .weekday = 5, .hour = 21, .minute = 5, .second = 8});
  scheduler.Wake();
  EXPECT_EQ(scheduler.ticks(), before + 1);
  EXPECT_EQ(h.desktop.Caption(a), u"Report - Editor - 21:05:08");
  EXPECT_EQ(timer.DueIn(), 1000);
}

// The setting goes into the memory store before Start, because the form reads it while loading. A
// text with no time in it does not go stale, so no wake is due.
TEST_F(TickSchedulerTest, TemplateWithoutClockSetsNoTimer) {
  h.memory.SaveSetting(u"Format", u"[$c] $p");
  const WindowHandle a = h.desktop.AddWindow(u"Report");
  h.desktop.SetForeground(a);
  Start();
  scheduler.Wake();
  EXPECT_EQ(h.desktop.Caption(a), u"[Report] C:\\Tools");
  EXPECT_EQ(timer.DueIn(), std::nullopt);
}

// The program puts its title back on every write and so raises a rename
// event, which asks for a tick at once: after two rounds it is left alone,
// and the timer wakes only at the end of each pause.
TEST_F(TickSchedulerTest, ProgramPuttingItsTitleBackWakesNoTickStorm) {
  h.memory.SaveSetting(u"Format", u"[$c]");
  const WindowHandle a = h.desktop.AddWindow(u"Fighter");
  h.desktop.SetForeground(a);
  bool written = false;
  h.desktop.SetAfterWrite([&](WindowHandle) { written = true; });
  Start();
  const auto runFor = [&](int milliseconds) {
    for (int step = 0; step < milliseconds; ++step) {
      if (timer.DueIn() && *timer.DueIn() <= 0) scheduler.Wake();
      if (written) {
        written = false;
        h.desktop.SetCaption(a, u"Fighter");
        scheduler.Notice();  // its rename event
      }
      Elapse(1);
    }
  };
  runFor(3000);
  EXPECT_EQ(h.desktop.CountersOf(a).writes, 2);
  EXPECT_EQ(h.desktop.Caption(a), u"Fighter");
  ASSERT_TRUE(timer.DueIn().has_value());
  EXPECT_GT(*timer.DueIn(), 0);
  const long long ticks = scheduler.ticks();
  runFor(20000);
  // Tried again after 4 s, then after 8 s more.
  EXPECT_EQ(h.desktop.CountersOf(a).writes, 4);
  EXPECT_LE(scheduler.ticks() - ticks, 8);
}

// A rename held back to the next clock step is stamped then, even for a
// template that sets no clock timer.
TEST_F(TickSchedulerTest, RenameHeldBackToTheNextStepArmsTheTimer) {
  h.memory.SaveSetting(u"Format", u"[$c]");
  const WindowHandle a = h.desktop.AddWindow(u"0%");
  h.desktop.SetForeground(a);
  Start();
  scheduler.Wake();
  ASSERT_EQ(h.desktop.Caption(a), u"[0%]");
  Elapse(1000);
  h.desktop.SetCaption(a, u"1%");
  scheduler.Wake();
  ASSERT_EQ(h.desktop.Caption(a), u"[1%]");
  Elapse(40);
  h.desktop.SetCaption(a, u"2%");
  scheduler.Wake();
  EXPECT_EQ(h.desktop.Caption(a), u"2%");
  EXPECT_EQ(timer.DueIn(), 210);
  Elapse(210);
  scheduler.Wake();
  EXPECT_EQ(h.desktop.Caption(a), u"[2%]");
  EXPECT_EQ(timer.DueIn(), std::nullopt);
}

// With no window in front there is nothing to restamp, even though the default template shows the
// time.
TEST_F(TickSchedulerTest, NoTargetSetsNoClockTimer) {
  Start();
  scheduler.Wake();
  EXPECT_EQ(h.form->Tracker().hWndTarget(), 0u);
  EXPECT_EQ(timer.DueIn(), std::nullopt);
}

// The safety tick keeps a timer going even where the template asks for none. It follows the same
// grid: at .460 the next step is 40 ms off, at .500 it is 250.
TEST_F(TickSchedulerTest, SafetyTickRunsAtEveryIntervalStep) {
  h.memory.SaveSetting(u"Format", u"$c!");
  Start();
  scheduler.Wake();
  ASSERT_EQ(timer.DueIn(), std::nullopt);
  scheduler.SetSafetyTick(true);
  EXPECT_EQ(timer.DueIn(), 0);
  scheduler.Wake();
  EXPECT_EQ(timer.DueIn(), 40);  // .500, the next quarter second

  // A window that came to the front unreported is stamped by it.
  const WindowHandle a = h.desktop.AddWindow(u"Report");
  h.desktop.SetForeground(a);
  timer.SetTime(21, 5, 7, 500);
  scheduler.Wake();
  EXPECT_EQ(h.desktop.Caption(a), u"Report!");
  EXPECT_EQ(timer.DueIn(), 250);
}

// Changing the text releases the window, and a tick is due at once without a TimerChanged call
// from the test. The new text holds no time, so no timer is left after the stamp.
TEST_F(TickSchedulerTest, TemplateChangeRestampsAtOnce) {
  const WindowHandle a = h.desktop.AddWindow(u"Report");
  h.desktop.SetForeground(a);
  Start();
  scheduler.Wake();
  ASSERT_EQ(timer.DueIn(), 540);

  h.form->SetFormatText(u"$c (stamped)");
  EXPECT_EQ(h.desktop.Caption(a), u"Report");  // released
  EXPECT_EQ(timer.DueIn(), 0);
  scheduler.Wake();
  EXPECT_EQ(h.desktop.Caption(a), u"Report (stamped)");
  EXPECT_EQ(timer.DueIn(), std::nullopt);
}

TEST_F(TickSchedulerTest, StampingOffStopsTheTimerAndTicks) {
  const WindowHandle a = h.desktop.AddWindow(u"Report");
  h.desktop.SetForeground(a);
  Start();
  scheduler.Wake();
  h.Click(TrayClick::kLeftPress);  // stamping off, the target released
  scheduler.TimerChanged();
  EXPECT_EQ(timer.DueIn(), std::nullopt);
  const long long before = scheduler.ticks();
  scheduler.Wake();  // a wake-up that was already on its way
  EXPECT_EQ(scheduler.ticks(), before);
  EXPECT_EQ(h.desktop.Caption(a), u"Report");

  h.Click(TrayClick::kLeftPress);
  scheduler.TimerChanged();
  EXPECT_EQ(timer.DueIn(), 0);
}

// The wake set by Start is still due when the program ends, so the scheduler has to ask before its
// first tick.
TEST_F(TickSchedulerTest, NoTickOnceTheProgramEnds) {
  const WindowHandle a = h.desktop.AddWindow(u"Report");
  h.desktop.SetForeground(a);
  Start();
  running = false;
  scheduler.Wake();
  EXPECT_EQ(scheduler.ticks(), 0);
  EXPECT_EQ(h.desktop.Caption(a), u"Report");
}

// The length query itself switches the foreground, so the target never settles. A wake gives up
// after three ticks at most and leaves the next one due at 0; looping until things were quiet
// would never return.
TEST_F(TickSchedulerTest, ForegroundThatKeepsChangingReturnsToTheEventLoop) {
  const WindowHandle a = h.desktop.AddWindow(u"A");
  const WindowHandle b = h.desktop.AddWindow(u"B");
  h.desktop.SetForeground(a);
  // Each caption read brings the other window to the front.
  h.desktop.SetAfterLengthQuery([&](WindowHandle w) { h.desktop.SetForeground(w == a ? b : a); });
  Start();
  scheduler.Wake();
  EXPECT_LE(scheduler.ticks(), 3);
  EXPECT_EQ(timer.DueIn(), 0);  // the rest after the events that wait
}

}  // namespace
}  // namespace stampix
