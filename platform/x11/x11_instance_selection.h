#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <string>

namespace stampix {

// One Stampix per X display, told by a selection every client of that
// display sees (as a window manager's WM_Sn): "_STAMPIX_S<screen>", owned
// by a window of the running instance that names its user (its uid and
// WM_CLIENT_MACHINE). Runtime folders, users and cleaned /tmp play no part.
// The X server drops the selection with the owner's connection, so a killed
// run never blocks the next start. A connection of its own, so that its
// events (a second launch's show request) reach no other reader.
class X11InstanceSelection {
 public:
  enum class Outcome {
    kOwned,         // this process runs the display's instance
    kOwnedByUs,     // the same user's instance runs: a second launch
    kOwnedByOther,  // someone else's (another user, another machine)
    kFailed,        // the check could not be made (failure())
  };

  // displayName null: $DISPLAY.
  explicit X11InstanceSelection(const char* displayName);
  X11InstanceSelection(const X11InstanceSelection&) = delete;
  X11InstanceSelection& operator=(const X11InstanceSelection&) = delete;

  Outcome outcome() const { return outcome_; }
  // Why the check failed, or who owns the selection (kOwnedByOther).
  const std::string& failure() const { return failure_; }

  // A second launch's show request, sent to the owner's window; false
  // (failure() says why) when the owner is gone or the server refused it.
  bool SendShowRequest();

  // For the owner: the descriptor to watch for what the server sends.
  int fileDescriptor() const;
  struct Arrivals {
    int showRequests = 0;
    bool selectionTaken = false;  // another client made itself the owner
    bool connectionBroken = false;
  };
  // Everything that came since the last call, without blocking.
  Arrivals TakeArrivals();

 private:
  void Acquire();
  bool Intern();
  bool MakeOwnerWindow();
  std::optional<xcb_timestamp_t> ServerTime();
  // The owner's identity compared with ours; sets outcome_ for an owner
  // other than us. False when that owner went away meanwhile.
  bool JudgeOwner(xcb_window_t owner);

  struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
  };
  std::unique_ptr<xcb_connection_t, Disconnect> connection_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_window_t window_ = XCB_WINDOW_NONE;
  xcb_window_t owner_ = XCB_WINDOW_NONE;
  xcb_atom_t selection_ = XCB_ATOM_NONE;
  xcb_atom_t uidAtom_ = XCB_ATOM_NONE;
  xcb_atom_t showAtom_ = XCB_ATOM_NONE;
  xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
  int screen_ = 0;
  Outcome outcome_ = Outcome::kFailed;
  std::string failure_;
};

}  // namespace stampix
