// A program that renames its own window again and again, each rename sent
// at a different offset after a stamp came in, so that the renames sweep
// across the instants Stampix writes its next stamp. A rename is lost when
// the window does not show it stamped within two seconds.
//
// Usage: rename_sweep RENAMES   Prints the window id (decimal) on its first
// line, waits until the window is stamped, then sweeps and prints
// "renames N lost L"; exit status 0 only when none was lost.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/e2e/x11/test_window.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::Reply;

class Sweep {
 public:
  bool Open() { return window_.Open(200, 100, "r0"); }
  xcb_window_t window() const { return window_.window(); }
  void Rename(const std::string& name) { window_.SetTitle(name); }
  std::string Title() { return window_.Read(window_.netWmName()); }

  // Waits for a change of the window's _NET_WM_NAME until the deadline.
  bool NextTitleChange(Clock::time_point deadline) {
    xcb_connection_t* connection = window_.connection();
    while (Clock::now() < deadline) {
      Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection)};
      if (!event) {
        if (xcb_connection_has_error(connection) != 0) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        continue;
      }
      if (e2e::TestWindow::ChangedProperty(*event) == window_.netWmName()) return true;
    }
    return false;
  }

  // True once the title shows name stamped ("name - ..."), false at the
  // deadline.
  bool WaitStamped(const std::string& name, Clock::time_point deadline) {
    const std::string prefix = name + " - ";
    while (Title().rfind(prefix, 0) != 0) {
      if (!NextTitleChange(deadline)) return false;
    }
    return true;
  }

 private:
  e2e::TestWindow window_;
};

}  // namespace

int main(int argc, char** argv) {
  const int renames = argc > 1 ? std::atoi(argv[1]) : 100;
  Sweep sweep;
  if (renames <= 0 || !sweep.Open()) {
    std::fputs("rename_sweep: cannot open the display\n", stderr);
    return 2;
  }
  std::printf("%u\n", sweep.window());
  std::fflush(stdout);
  if (!sweep.WaitStamped("r0", Clock::now() + std::chrono::seconds(30))) {
    std::fputs("rename_sweep: the window was never stamped\n", stderr);
    return 2;
  }
  int lost = 0;
  for (int k = 1; k <= renames; ++k) {
    // A stamp has just come in; the next one is due within the stamp's
    // period (10 ms with hundredths): offsets 0 to 12.4 ms cover it and a
    // little beyond.
    if (!sweep.NextTitleChange(Clock::now() + std::chrono::seconds(2))) {
      std::fputs("rename_sweep: no stamp came\n", stderr);
      return 2;
    }
    const auto offset = std::chrono::microseconds((k * 397) % 12400);
    std::this_thread::sleep_until(Clock::now() + offset);
    // Appended: "r" + a temporary trips GCC 12's -Wrestrict at -O3
    // (https://gcc.gnu.org/bugzilla/show_bug.cgi?id=105329).
    std::string name = "r";
    name += std::to_string(k);
    sweep.Rename(name);
    if (!sweep.WaitStamped(name, Clock::now() + std::chrono::seconds(2))) {
      ++lost;
      std::fprintf(stderr, "rename_sweep: %s lost (offset %lld us), the title is \"%s\"\n",
                   name.c_str(), static_cast<long long>(offset.count()), sweep.Title().c_str());
      // Carry on from whatever the window shows.
      sweep.Rename(name);
      sweep.WaitStamped(name, Clock::now() + std::chrono::seconds(2));
    }
  }
  std::printf("renames %d lost %d\n", renames, lost);
  return lost == 0 ? 0 : 1;
}
