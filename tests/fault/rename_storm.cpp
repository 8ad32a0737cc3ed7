// Renames a window of another program at a steady rate, as a program that
// retitles itself on every frame does: _NET_WM_NAME, then WM_NAME, flushed
// each time.
//
// Usage: rename_storm WINDOW RATE SECONDS   WINDOW decimal; the names are
// "Frame N - Editor", the last one printed as "last N" when done.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply{xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr)};
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: rename_storm WINDOW RATE SECONDS\n", stderr);
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 10));
  const int rate = std::atoi(argv[2]);
  const int seconds = std::atoi(argv[3]);
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0 || rate <= 0 || seconds <= 0) {
    std::fputs("rename_storm: cannot open the display\n", stderr);
    return 2;
  }
  const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
  const xcb_atom_t netWmName = Atom(connection, "_NET_WM_NAME");
  const auto step = std::chrono::nanoseconds(1'000'000'000 / rate);
  auto next = std::chrono::steady_clock::now();
  const int renames = rate * seconds;
  for (int i = 1; i <= renames; ++i) {
    const std::string name = "Frame " + std::to_string(i) + " - Editor";
    const auto length = static_cast<std::uint32_t>(name.size());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmName, utf8, 8, length,
                        name.data());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, length, name.data());
    xcb_flush(connection);
    next += step;
    std::this_thread::sleep_until(next);
  }
  const bool ok = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  std::printf("last %d\n", renames);
  return ok ? 0 : 1;
}
