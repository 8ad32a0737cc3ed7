// Renames a window at a steady rate, as a program that retitles itself on
// every frame does: _NET_WM_NAME, then WM_NAME, flushed each time. The names
// are "Frame N - Editor".
//
// Usage: rename_flood RATE                  a window of its own, until stopped;
//                                           prints its id (decimal) first
//        rename_flood RATE WINDOW SECONDS   another program's window (decimal
//                                           id); prints "last N" when done
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/e2e/x11/test_window.h"

namespace {

xcb_window_t OwnWindow(xcb_connection_t* connection) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t window = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 200, 100, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  const long rate = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
  const bool own = argc == 2;
  const long seconds = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 0;
  if (rate <= 0 || (!own && (argc != 4 || seconds <= 0))) {
    std::fputs("usage: rename_flood RATE [WINDOW SECONDS]\n", stderr);
    return 2;
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    std::fputs("rename_flood: cannot open the display\n", stderr);
    return 1;
  }
  const e2e::TitleAtoms atoms = e2e::TitleAtoms::Intern(connection);
  const xcb_window_t window =
      own ? OwnWindow(connection) : static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 10));
  const auto rename = [&](long count) {
    e2e::WriteTitle(connection, window, atoms, "Frame " + std::to_string(count) + " - Editor");
  };
  if (own) {
    rename(0);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    std::printf("%u\n", window);
    std::fflush(stdout);
  }

  const auto step = std::chrono::nanoseconds(1'000'000'000 / rate);
  const long renames = own ? -1 : rate * seconds;
  auto next = std::chrono::steady_clock::now();
  long count = 1;
  for (; (own || count <= renames) && xcb_connection_has_error(connection) == 0; ++count) {
    rename(count);
    // Nothing is read: events would only pile up.
    std::free(xcb_poll_for_event(connection));
    next += step;
    std::this_thread::sleep_until(next);
  }
  const bool ok = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (!own) std::printf("last %ld\n", renames);
  return ok ? 0 : 1;
}
