#pragma once

// What the desktop latency benches share: an X connection of their own, the
// clock they time with, and how they bring a window to the front (as a
// pager or task list asks for it).

#include <time.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pager_client {

inline xcb_connection_t* connection = nullptr;
inline xcb_window_t root = 0;
inline xcb_atom_t netActiveWindow = XCB_ATOM_NONE;

inline double Monotonic() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

inline void SleepFor(double seconds) {
  const timespec t{static_cast<time_t>(seconds), static_cast<long>(std::fmod(seconds, 1.0) * 1e9)};
  nanosleep(&t, nullptr);
}

inline xcb_atom_t Intern(const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// The display's connection, its first screen's root and _NET_ACTIVE_WINDOW;
// false when the display cannot be opened.
inline bool Connect() {
  connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) return false;
  root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  netActiveWindow = Intern("_NET_ACTIVE_WINDOW");
  return true;
}

inline xcb_window_t ActiveWindow() {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, root, netActiveWindow, XCB_ATOM_WINDOW, 0, 1),
      nullptr);
  xcb_window_t window = 0;
  if (reply != nullptr && xcb_get_property_value_length(reply) >= 4) {
    window = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
  }
  std::free(reply);
  return window;
}

inline void Activate(xcb_window_t window) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = netActiveWindow;
  message.data.data32[0] = 2;  // from a pager: the window manager obeys at once
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
}

}  // namespace pager_client
