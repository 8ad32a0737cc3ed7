#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>

#include "platform/xcb/xcb_reply.h"

namespace e2e {

// xcb's replies and events.
template <typename T>
using Reply = stampix::XcbPtr<T>;

// The atom of name; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);

// The title atoms a target program writes.
struct TitleAtoms {
  xcb_atom_t utf8String = XCB_ATOM_NONE;
  xcb_atom_t netWmName = XCB_ATOM_NONE;
  static TitleAtoms Intern(xcb_connection_t* connection);
};

// As a toolkit does it: _NET_WM_NAME, then WM_NAME, in two requests,
// flushed.
void WriteTitle(xcb_connection_t* connection, xcb_window_t window, const TitleAtoms& atoms,
                const std::string& title);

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

  void SetTitle(const std::string& title) { WriteTitle(connection_, window_, atoms_, title); }
  std::string Read(xcb_atom_t property);

  // The property a PropertyNotify of this connection names, XCB_ATOM_NONE
  // for any other event.
  static xcb_atom_t ChangedProperty(const xcb_generic_event_t& event);

  xcb_connection_t* connection() const { return connection_; }
  xcb_window_t window() const { return window_; }
  xcb_atom_t netWmName() const { return atoms_.netWmName; }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = XCB_WINDOW_NONE;
  TitleAtoms atoms_;
};

}  // namespace e2e
