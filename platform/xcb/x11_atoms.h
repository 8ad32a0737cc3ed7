#pragma once

#include <xcb/xcb.h>

#include <optional>

namespace stampix {

// Every atom the bindings use, interned once in one batch.
#define STAMPIX_X11_ATOM_LIST(X)                      \
  X(utf8String, "UTF8_STRING")                        \
  X(compoundText, "COMPOUND_TEXT")                    \
  X(netWmName, "_NET_WM_NAME")                        \
  X(netActiveWindow, "_NET_ACTIVE_WINDOW")            \
  X(netSupportingWmCheck, "_NET_SUPPORTING_WM_CHECK") \
  X(netWmPid, "_NET_WM_PID")                          \
  X(wmState, "WM_STATE")                              \
  X(gtkFrameExtents, "_GTK_FRAME_EXTENTS")            \
  X(motifWmHints, "_MOTIF_WM_HINTS")                  \
  X(netFrameExtents, "_NET_FRAME_EXTENTS")            \
  X(netWmState, "_NET_WM_STATE")                      \
  X(netWmStateHidden, "_NET_WM_STATE_HIDDEN")         \
  X(netWmStateFullscreen, "_NET_WM_STATE_FULLSCREEN")

struct X11Atoms {
#define STAMPIX_X11_ATOM_MEMBER(member, name) xcb_atom_t member = XCB_ATOM_NONE;
  STAMPIX_X11_ATOM_LIST(STAMPIX_X11_ATOM_MEMBER)
#undef STAMPIX_X11_ATOM_MEMBER

  // nullopt when the server did not answer every request.
  static std::optional<X11Atoms> Intern(xcb_connection_t* connection);
};

}  // namespace stampix
