#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>

#include "platform/xcb/xcb_reply.h"

namespace e2e {

// xcb's replies and events.
template <typename T>
using Reply = stampix::XcbPtr<T>;

// The top-level window of a target program of the tests' own, on a
// connection of its own, as an ordinary application has one.
class TestWindow {
 public:
  TestWindow() = default;
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  // Connects to $DISPLAY and maps a window with the title that tells of
  // every change of its properties. False when the display cannot be opened.
  bool Open(std::uint16_t width, std::uint16_t height, const std::string& title);

  // As a toolkit does it: _NET_WM_NAME, then WM_NAME, in two requests.
  void SetTitle(const std::string& title);
  std::string Read(xcb_atom_t property);

  // The property a PropertyNotify of this connection names, XCB_ATOM_NONE
  // for any other event.
  static xcb_atom_t ChangedProperty(const xcb_generic_event_t& event);

  xcb_connection_t* connection() const { return connection_; }
  xcb_window_t window() const { return window_; }
  xcb_atom_t netWmName() const { return netWmName_; }

 private:
  xcb_atom_t Atom(const char* name);

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = XCB_WINDOW_NONE;
  xcb_atom_t utf8_ = XCB_ATOM_NONE;
  xcb_atom_t netWmName_ = XCB_ATOM_NONE;
};

}  // namespace e2e
