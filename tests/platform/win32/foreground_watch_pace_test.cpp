#include "platform/win32/foreground_watch_pace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace stampix::win32 {
namespace {

using std::chrono::milliseconds;
using Pace = ForegroundWatchPace;

// Looks at each step the pace asks for, with a change at the given looks;
// returns the steps and whether each look asked for a tick.
struct WatchRun {
  std::vector<long long> steps;
  std::vector<bool> ticks;
};

WatchRun Watch(int looks, const std::vector<int>& changesAt) {
  Pace::Clock::time_point now{};
  Pace pace(now);
  WatchRun run;
  for (int look = 0; look < looks; ++look) {
    now += pace.Step();
    const bool changed = std::find(changesAt.begin(), changesAt.end(), look) != changesAt.end();
    run.ticks.push_back(pace.Looked(now, changed));
    run.steps.push_back(pace.Step().count());
  }
  return run;
}

TEST(ForegroundWatchPace, OftenForASecondAfterAChangeThenBackingOffTo250Ms) {
  const WatchRun run = Watch(80, {0});
  // 1000 ms / 15 ms: the first 66 looks after the change stay quick.
  for (int look = 0; look < 66; ++look) EXPECT_EQ(run.steps[look], 15) << look;
  const std::vector<long long> backingOff(run.steps.begin() + 67, run.steps.begin() + 72);
  EXPECT_EQ(backingOff, (std::vector<long long>{30, 60, 120, 240, 250}));
  EXPECT_EQ(run.steps.back(), 250);
}

TEST(ForegroundWatchPace, AChangeWhileIdleMakesItQuickAgainAndTicks) {
  const WatchRun run = Watch(100, {0, 85});
  EXPECT_EQ(run.steps[84], 250);
  EXPECT_TRUE(run.ticks[85]);
  EXPECT_EQ(run.steps[85], 15);
}

TEST(ForegroundWatchPace, WithoutChangesATickAboutOnceASecond) {
  const WatchRun run = Watch(100, {});
  // Idle from the start: the looks span well over ten seconds.
  int ticks = 0;
  long long elapsed = 0;
  for (std::size_t i = 0; i < run.steps.size(); ++i) {
    ticks += run.ticks[i] ? 1 : 0;
    elapsed += i == 0 ? 15 : run.steps[i - 1];
  }
  EXPECT_GE(ticks, elapsed / 1000 - 1);
  EXPECT_LE(ticks, elapsed / 1000 + 1);
}

TEST(ForegroundWatchPace, AClockTickCountsAsTheSafetyTick) {
  Pace::Clock::time_point now{};
  Pace pace(now);
  now += milliseconds(900);
  pace.Ticked(now);
  now += milliseconds(200);  // 1100 ms from the start, 200 from the clock tick
  EXPECT_FALSE(pace.Looked(now, false));
  now += milliseconds(850);
  EXPECT_TRUE(pace.Looked(now, false));
}

}  // namespace
}  // namespace stampix::win32
