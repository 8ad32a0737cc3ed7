// A program that renames its own window again and again, each rename sent
// at a different offset after a stamp came in, so that the renames sweep
// across the instants Stampix writes its next stamp. A rename is lost when
// the window does not show it stamped within two seconds.
//
// Usage: rename_sweep RENAMES   Prints the window id (decimal) on its first
// line, waits until the window is stamped, then sweeps and prints
// "renames N lost L"; exit status 0 only when none was lost.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

class Sweep {
 public:
  bool Open() {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_) != 0) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    utf8_ = Atom("UTF8_STRING");
    netWmName_ = Atom("_NET_WM_NAME");
    window_ = xcb_generate_id(connection_);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
    Rename("r0");
    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
    return true;
  }
  ~Sweep() {
    if (connection_ != nullptr) xcb_disconnect(connection_);
  }
  xcb_window_t window() const { return window_; }

  // As a toolkit does it: _NET_WM_NAME, then WM_NAME, in two requests.
  void Rename(const std::string& name) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, netWmName_, utf8_, 8,
                        static_cast<std::uint32_t>(name.size()), name.data());
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(name.size()), name.data());
    xcb_flush(connection_);
  }

  std::string Title() {
    Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window_, netWmName_, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr)};
    if (!reply) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
  }

  // Waits for a change of the window's _NET_WM_NAME until the deadline.
  bool NextTitleChange(Clock::time_point deadline) {
    while (Clock::now() < deadline) {
      Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)};
      if (!event) {
        if (xcb_connection_has_error(connection_) != 0) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        continue;
      }
      if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
          reinterpret_cast<xcb_property_notify_event_t*>(event.get())->atom == netWmName_) {
        return true;
      }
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
  xcb_atom_t Atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr)};
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = XCB_WINDOW_NONE;
  xcb_atom_t utf8_ = XCB_ATOM_NONE;
  xcb_atom_t netWmName_ = XCB_ATOM_NONE;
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
    const std::string name = "r" + std::to_string(k);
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
