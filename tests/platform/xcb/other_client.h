#pragma once

#include <xcb/xcb.h>

#include <string>
#include <string_view>

#include "platform/xcb/x11_window_text.h"

namespace stampix::testing {

// A second X client standing in for other programs: makes windows and sets
// their properties over its own connection.
class OtherClient {
 public:
  explicit OtherClient(const std::string& display);
  ~OtherClient();
  OtherClient(const OtherClient&) = delete;
  OtherClient& operator=(const OtherClient&) = delete;

  bool connected() const {
    return connection_ != nullptr && xcb_connection_has_error(connection_) == 0;
  }
  xcb_window_t root() const { return root_; }
  // The root of another screen than ours; none when there is only one.
  xcb_window_t OtherScreenRoot() const;
  xcb_atom_t Atom(std::string_view name);

  // A top-level window (mapped when asked), or a child of parent.
  xcb_window_t CreateWindow(xcb_window_t parent = XCB_WINDOW_NONE, bool map = true);
  // A mapped top-level window under an id of ours that is free again, as the
  // server gives out the ids of destroyed windows to new ones.
  void CreateWindowWithId(xcb_window_t window);
  void Destroy(xcb_window_t window);
  void SetProperty(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, std::string_view bytes);
  void SetWindowProperty(xcb_window_t window, xcb_atom_t name, xcb_window_t value);
  void DeleteProperty(xcb_window_t window, xcb_atom_t name);
  // The whole property, however long.
  TitleProperty GetProperty(xcb_window_t window, xcb_atom_t name);
  void Focus(xcb_window_t window);
  // While this client holds the server, the server handles no other
  // client's requests: what they send waits until the ungrab.
  void GrabServer();
  void UngrabServer();
  // Returns once the server has handled everything sent so far.
  void Sync();

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = XCB_WINDOW_NONE;
};

}  // namespace stampix::testing
