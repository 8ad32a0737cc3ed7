// Cost of one tick on the simulated desktop: the tracker's own work plus the
// desktop's bookkeeping, with a composer stand-in that only concatenates.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/tracker/allocation_count.h"
#include "core/tracker/title_tracker.h"
#include "platform/sim/simulated_desktop.h"

namespace stampix {
namespace {

void ReportAllocations(benchmark::State& state, long before) {
  state.counters["allocs/tick"] = benchmark::Counter(
      static_cast<double>(AllocationsSoFar() - before), benchmark::Counter::kAvgIterations);
}

// The composer stand-in: the base caption, a dash and the time.
std::u16string Stamped(const std::u16string& base, const std::u16string& time) {
  std::u16string composed;
  composed.reserve(base.size() + 3 + time.size());
  composed.append(base).append(u" - ").append(time);
  return composed;
}

// The same window stays in front and already shows the stamp composed from its
// caption "Report - Editor", so nothing is written; the returned string is the
// composer's own allocation, one a tick.
void BM_SteadyTick(benchmark::State& state) {
  SimulatedDesktop desktop;
  const WindowHandle w = desktop.AddWindow(u"Report - Editor");
  desktop.SetForeground(w);
  TitleTracker tracker(desktop);
  const std::u16string time = u"21:05:06";
  const TitleTracker::FixStringFn fix = [&](const std::u16string& base) {
    return Stamped(base, time);
  };
  tracker.Tick(fix);
  tracker.Tick(fix);
  desktop.ResetCounters();
  const long before = AllocationsSoFar();
  for (auto _ : state) {
    tracker.Tick(fix);
  }
  ReportAllocations(state, before);
  if (desktop.Total().writes != 0) state.SkipWithError("steady tick wrote");
}
BENCHMARK(BM_SteadyTick);

// Every tick composes another caption, so every tick writes and reads back.
void BM_StampingTick(benchmark::State& state) {
  SimulatedDesktop desktop;
  const WindowHandle w = desktop.AddWindow(u"Report - Editor");
  desktop.SetForeground(w);
  TitleTracker tracker(desktop);
  const std::u16string times[] = {u"21:05:06", u"21:05:07"};
  int second = 0;
  const TitleTracker::FixStringFn fix = [&](const std::u16string& base) {
    return Stamped(base, times[second]);
  };
  tracker.Tick(fix);
  tracker.Tick(fix);
  desktop.ResetCounters();
  const long before = AllocationsSoFar();
  for (auto _ : state) {
    second ^= 1;
    tracker.Tick(fix);
  }
  ReportAllocations(state, before);
  if (desktop.Total().writes != static_cast<int>(state.iterations())) {
    state.SkipWithError("stamping tick did not write each time");
  }
}
BENCHMARK(BM_StampingTick);

// A short caption fits the string's inline storage: what is left is the
// tracker's own allocations, none.
void BM_SteadyTickShortCaption(benchmark::State& state) {
  SimulatedDesktop desktop;
  const WindowHandle w = desktop.AddWindow(u"Doc");
  desktop.SetForeground(w);
  TitleTracker tracker(desktop);
  const TitleTracker::FixStringFn fix = [](const std::u16string& base) { return base + u"|1"; };
  tracker.Tick(fix);
  tracker.Tick(fix);
  const long before = AllocationsSoFar();
  for (auto _ : state) {
    tracker.Tick(fix);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_SteadyTickShortCaption);

}  // namespace
}  // namespace stampix
