/*
 * Wraps a bare xcb connection so that a test can act as another program. Requests that change
 * something are queued by xcb, so each such method ends in Sync, and the server has handled the
 * request when it returns. Methods that read need no Sync, as waiting for their reply does the
 * same. Errors of the changing requests are not reported to the caller.
 */
#include "tests/platform/xcb/other_client.h"

#include <limits>

#include "platform/xcb/xcb_reply.h"

namespace stampix::testing {

OtherClient::OtherClient(const std::string& display) {
  int screen = 0;
  connection_ = xcb_connect(display.c_str(), &screen);
  // xcb_connect returns an object even on failure, so the error state is what tells; root_ then
  // stays XCB_WINDOW_NONE.
  if (xcb_connection_has_error(connection_) == 0) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Steps to the screen named in the display string: for ":5.1", screen is 1 and the loop
    // advances once.
    for (int i = 0; i < screen; ++i) {
      xcb_screen_next(&it);
    }
    root_ = it.data->root;
  }
}

OtherClient::~OtherClient() { xcb_disconnect(connection_); }

xcb_atom_t OtherClient::Atom(std::string_view name) {
  // The 0 asks the server to create the atom if it does not exist yet.
  XcbPtr<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
      connection_,
      xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
      nullptr)};
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_window_t OtherClient::CreateWindow(xcb_window_t parent, bool map) {
  const xcb_window_t window = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window,
                    parent == XCB_WINDOW_NONE ? root_ : static_cast<xcb_window_t>(parent), 0, 0,
                    100, 80, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  if (map) {
    xcb_map_window(connection_, window);
  }
  Sync();
  return window;
}

void OtherClient::CreateWindowWithId(xcb_window_t window) {
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 100, 80, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_map_window(connection_, window);
  Sync();
}

void OtherClient::Destroy(xcb_window_t window) {
  xcb_destroy_window(connection_, window);
  Sync();
}

void OtherClient::SetProperty(xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                              std::string_view bytes) {
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, name, type, 8,
                      static_cast<std::uint32_t>(bytes.size()), bytes.data());
  Sync();
}

void OtherClient::SetWindowProperty(xcb_window_t window, xcb_atom_t name, xcb_window_t value) {
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, name, XCB_ATOM_WINDOW, 32, 1,
                      &value);
  Sync();
}

void OtherClient::GrabServer() {
  xcb_grab_server(connection_);
  Sync();
}

void OtherClient::UngrabServer() {
  xcb_ungrab_server(connection_);
  // Flushes the ungrab; left in the buffer, it would keep the other clients waiting.
  Sync();
}

void OtherClient::DeleteProperty(xcb_window_t window, xcb_atom_t name) {
  xcb_delete_property(connection_, window, name);
  Sync();
}

TitleProperty OtherClient::GetProperty(xcb_window_t window, xcb_atom_t name) {
  // The length is in 4-byte units, so the maximum is divided by 4 to keep the byte count within 32
  // bits.
  XcbPtr<xcb_get_property_reply_t> reply{xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0,
                       std::numeric_limits<std::uint32_t>::max() / 4),
      nullptr)};
  TitleProperty property;
  // Type none means the property does not exist; one that exists but is empty is present with no
  // bytes.
  if (reply && reply->type != XCB_ATOM_NONE) {
    property.present = true;
    property.type = reply->type;
    property.format = reply->format;
    property.bytes.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
  }
  return property;
}

xcb_window_t OtherClient::OtherScreenRoot() const {
  for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_)); it.rem;
       xcb_screen_next(&it)) {
    if (it.data->root != root_) {
      return it.data->root;
    }
  }
  return XCB_WINDOW_NONE;
}

void OtherClient::Focus(xcb_window_t window) {
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  Sync();
}

void OtherClient::Sync() {
  // The focus is not used: the server handles one connection's requests in order, so this reply
  // comes after all earlier ones are done.
  XcbPtr<xcb_get_input_focus_reply_t> reply{
      xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)};
}

}  // namespace stampix::testing
