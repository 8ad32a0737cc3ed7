// A program that will not have its title changed: whenever its window's
// title turns into anything but its own, it puts its own back at once, as
// some programs do on every PropertyNotify of their title.
//
// Usage: title_fighter TITLE   Prints the window id (decimal) on its first
// line, then runs until it is killed or the display goes.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

class Fighter {
 public:
  explicit Fighter(std::string title) : title_(std::move(title)) {}
  ~Fighter() {
    if (connection_ != nullptr) xcb_disconnect(connection_);
  }

  bool Open() {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_) != 0) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    utf8_ = Atom("UTF8_STRING");
    netWmName_ = Atom("_NET_WM_NAME");
    window_ = xcb_generate_id(connection_);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 240, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
    PutTitleBack();
    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
    return true;
  }

  xcb_window_t window() const { return window_; }

  // Returns when the connection breaks.
  void Run() {
    while (Reply<xcb_generic_event_t> event{xcb_wait_for_event(connection_)}) {
      if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) continue;
      const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
      if (notify->atom != netWmName_ && notify->atom != XCB_ATOM_WM_NAME) continue;
      if (Read(netWmName_) != title_ || Read(XCB_ATOM_WM_NAME) != title_) PutTitleBack();
    }
  }

 private:
  void PutTitleBack() {
    const auto size = static_cast<std::uint32_t>(title_.size());
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, netWmName_, utf8_, 8, size,
                        title_.data());
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, size, title_.data());
    xcb_flush(connection_);
  }

  std::string Read(xcb_atom_t property) {
    Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window_, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        nullptr)};
    if (!reply) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
  }

  xcb_atom_t Atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr)};
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }

  std::string title_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = XCB_WINDOW_NONE;
  xcb_atom_t utf8_ = XCB_ATOM_NONE;
  xcb_atom_t netWmName_ = XCB_ATOM_NONE;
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
