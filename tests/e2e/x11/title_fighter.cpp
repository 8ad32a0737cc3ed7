// A program that will not have its title changed: whenever its window's
// title turns into anything but its own, it puts its own back at once, as
// some programs do on every PropertyNotify of their title.
//
// Usage: title_fighter TITLE   Prints the window id (decimal) on its first
// line, then runs until it is killed or the display goes.
#include <cstdio>
#include <string>
#include <utility>

#include "tests/e2e/x11/test_window.h"

namespace {

class Fighter {
 public:
  explicit Fighter(std::string title) : title_(std::move(title)) {}

  bool Open() { return window_.Open(240, 100, title_); }
  xcb_window_t window() const { return window_.window(); }

  // Returns when the connection breaks.
  void Run() {
    const xcb_atom_t netWmName = window_.netWmName();
    while (e2e::Reply<xcb_generic_event_t> event{xcb_wait_for_event(window_.connection())}) {
      const xcb_atom_t changed = e2e::TestWindow::ChangedProperty(*event);
      if (changed != netWmName && changed != XCB_ATOM_WM_NAME) continue;
      if (window_.Read(netWmName) != title_ || window_.Read(XCB_ATOM_WM_NAME) != title_) {
        window_.SetTitle(title_);
      }
    }
  }

 private:
  std::string title_;
  e2e::TestWindow window_;
};

}  // namespace

int main(int argc, char** argv) {
  Fighter fighter(argc > 1 ? argv[1] : "Fighter");
  if (!fighter.Open()) {
    std::fputs("title_fighter: cannot open the display\n", stderr);
    return 2;
  }
  std::printf("%u\n", fighter.window());
  std::fflush(stdout);
  fighter.Run();
  return 0;
}
