// Cost of the X11 window text per tick, on a live X server with a window
// manager and an active window (bench/x11/run_bench.sh sets that up).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/tracker/title_tracker.h"
#include "platform/xcb/x11_display.h"
#include "platform/xcb/x11_window_text.h"
#include "platform/xcb/xcb_reply.h"

extern char** environ;

namespace stampix {
namespace {

struct Live {
  std::unique_ptr<X11Display> display = X11Display::Open();
  std::unique_ptr<X11WindowText> windows =
      display ? std::make_unique<X11WindowText>(*display) : nullptr;
  WindowHandle active = windows ? windows->GetForegroundWindow() : 0;
};

bool Ready(benchmark::State& state, const Live& live) {
  if (live.active == 0) {
    state.SkipWithError("needs DISPLAY with a window manager and an active window");
    return false;
  }
  return true;
}

// Nothing changed since the last tick: everything comes from the cache.
void BM_SteadyTick(benchmark::State& state) {
  Live live;
  if (!Ready(state, live)) return;
  std::u16string caption;
  live.windows->ReadWindowText(live.active, live.windows->GetWindowTextLength(live.active) + 1,
                               caption);
  const std::uint64_t before = live.windows->round_trips();
  for (auto _ : state) {
    const WindowHandle w = live.windows->GetForegroundWindow();
    live.windows->ReadWindowText(w, live.windows->GetWindowTextLength(w) + 1, caption);
    benchmark::DoNotOptimize(caption);
  }
  state.counters["round_trips_per_tick"] =
      benchmark::Counter(static_cast<double>(live.windows->round_trips() - before),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SteadyTick);

// Every tick composes a new caption and writes it under a server grab, with
// a read that checks it; the PropertyNotify of our own write costs no read.
// The check is looked at before the next write: in this tight loop that
// write often waits for its answer, which the program, stamping at most
// every millisecond, finds already in.
void BM_StampingTick(benchmark::State& state) {
  Live live;
  if (!Ready(state, live)) return;
  TitleTracker tracker(*live.windows);
  std::uint64_t n = 0;
  const TitleTracker::FixStringFn compose = [&n](const std::u16string& base) {
    const std::string digits = std::to_string(++n);
    return base + u" - " + std::u16string(digits.begin(), digits.end());
  };
  tracker.Tick(compose);  // takes the target
  const std::uint64_t roundTrips = live.windows->round_trips();
  const std::uint64_t grabs = live.windows->server_grabs();
  for (auto _ : state) {
    tracker.Tick(compose);
  }
  state.counters["round_trips_per_tick"] =
      benchmark::Counter(static_cast<double>(live.windows->round_trips() - roundTrips),
                         benchmark::Counter::kAvgIterations);
  state.counters["grabs_per_tick"] =
      benchmark::Counter(static_cast<double>(live.windows->server_grabs() - grabs),
                         benchmark::Counter::kAvgIterations);
  tracker.ReleaseTarget();
}
BENCHMARK(BM_StampingTick);

// What a tick costs without the cache: the active window and its title,
// each read with a request that waits for its reply.
void BM_TwoSynchronousReads(benchmark::State& state) {
  Live live;
  if (!Ready(state, live)) return;
  xcb_connection_t* c = live.display->connection();
  const X11Atoms& atoms = live.display->atoms();
  for (auto _ : state) {
    XcbPtr<xcb_get_property_reply_t> active{xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, live.display->root(), atoms.netActiveWindow, XCB_ATOM_WINDOW, 0, 1),
        nullptr)};
    XcbPtr<xcb_get_property_reply_t> title{xcb_get_property_reply(
        c, xcb_get_property(c, 0, live.active, atoms.netWmName, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr)};
    benchmark::DoNotOptimize(active.get());
    benchmark::DoNotOptimize(title.get());
  }
}
BENCHMARK(BM_TwoSynchronousReads);

// For scale: one helper process asked for the same.
void BM_XdotoolProcess(benchmark::State& state) {
  Live live;
  if (!Ready(state, live)) return;
  char xdotool[] = "xdotool";
  char getactive[] = "getactivewindow";
  char getname[] = "getwindowname";
  char* argv[] = {xdotool, getactive, getname, nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("xdotool not found");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_XdotoolProcess)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stampix
