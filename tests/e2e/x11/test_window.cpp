/*
 * Opens an X11 window over xcb, writes its title and reads its properties back. Open has to
 * succeed first, as it sets the connection, atoms and window the other calls use. Title writes are
 * sent without waiting for an answer, while interning and reading block until the server replies.
 */
#include "tests/e2e/x11/test_window.h"

#include <cstring>

namespace e2e {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  // The 0 is only_if_exists: an atom the server lacks is created, not answered with none.
  Reply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr)};
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

TitleAtoms TitleAtoms::Intern(xcb_connection_t* connection) {
  return {.utf8String = InternAtom(connection, "UTF8_STRING"),
          .netWmName = InternAtom(connection, "_NET_WM_NAME")};
}

void WriteTitle(xcb_connection_t* connection, xcb_window_t window, const TitleAtoms& atoms,
                const std::string& title) {
  const auto size = static_cast<std::uint32_t>(title.size());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms.netWmName, atoms.utf8String,
                      8, size, title.data());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                      8, size, title.data());
  xcb_flush(connection);
}

TestWindow::~TestWindow() {
  // xcb_connect returns an object even when it fails, so this also frees the connection of a
  // failed Open.
  if (connection_ != nullptr) xcb_disconnect(connection_);
}

bool TestWindow::Open(std::uint16_t width, std::uint16_t height, const std::string& title) {
  connection_ = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection_) != 0) return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  atoms_ = TitleAtoms::Intern(connection_);
  window_ = xcb_generate_id(connection_);
  // Selected at creation, so even the first SetTitle below is reported, as are the window's own
  // later writes.
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, width, height,
                    0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK,
                    &mask);
  SetTitle(title);
  xcb_map_window(connection_, window_);
  xcb_flush(connection_);
  return true;
}

std::string TestWindow::Read(xcb_atom_t property) {
  // The length counts 4-byte units: 4096 reads at most 16384 bytes, and a longer value is cut.
  Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, window_, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
      nullptr)};
  if (!reply) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

xcb_atom_t TestWindow::ChangedProperty(const xcb_generic_event_t& event) {
  // The top bit marks events sent by another client: 0x9C masks to 0x1C, PropertyNotify (28).
  if ((event.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return XCB_ATOM_NONE;
  return reinterpret_cast<const xcb_property_notify_event_t&>(event).atom;
}

}  // namespace e2e
