#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/x11/x11_atoms.h"

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's name for Display

namespace stampix {

// One connection to the X server: opened through Xlib (needed only for
// COMPOUND_TEXT conversion), used through xcb for everything else. A broken
// connection never ends the process; callers ask Broken().
class X11Display {
 public:
  // nullptr when the display cannot be opened or the atoms not interned.
  static std::unique_ptr<X11Display> Open(const char* name = nullptr);
  // Xlib's error handlers are process-wide: a toolkit opened later installs
  // its own, which may end the process; this puts ours back.
  static void InstallErrorHandlers();
  ~X11Display();
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  xcb_connection_t* connection() const { return connection_; }
  xcb_window_t root() const { return root_; }
  const X11Atoms& atoms() const { return atoms_; }
  bool Broken() const { return xcb_connection_has_error(connection_) != 0; }
  // Whether the server is XWayland (its RandR outputs are named XWAYLAND0,
  // XWAYLAND1, ...): beside its X windows a Wayland compositor shows native
  // windows that no X client can see. Asked of the server once, at Open.
  bool OnXWayland() const { return onXWayland_; }

  // COMPOUND_TEXT bytes to UTF-8 through Xlib, in the current locale.
  std::optional<std::string> CompoundTextToUtf8(std::string_view bytes) const;
  // UTF-8 to COMPOUND_TEXT bytes through Xlib; characters no charset of
  // compound text holds come out as Xlib's replacement. nullopt on failure.
  std::optional<std::string> Utf8ToCompoundText(const std::string& utf8) const;

 private:
  X11Display(_XDisplay* display, xcb_connection_t* connection, xcb_window_t root,
             const X11Atoms& atoms);

  _XDisplay* display_;
  xcb_connection_t* connection_;
  xcb_window_t root_;
  X11Atoms atoms_;
  bool onXWayland_ = false;
};

}  // namespace stampix
