#pragma once

#include <string>
#include <string_view>

#include "core/skip/program_names.h"
#include "platform/x11/x11_display.h"

namespace stampix {

// A window's program is the class part of its WM_CLASS ("obs"); a window
// without one is named after its _NET_WM_PID process when that process runs
// on this machine. Two round trips, made only when another window comes to
// the front, and again each time the tray menu opens (a program may set
// WM_CLASS only after mapping its window).
class X11ProgramNames final : public ProgramNames {
 public:
  explicit X11ProgramNames(X11Display& display) : display_(display) {}
  std::u16string ProgramOf(WindowHandle window) override;
  // With no window in front the tray may have taken the focus, and the
  // program before it is meant; on XWayland a native Wayland window may be
  // in front instead, which names no X program.
  ProgramFallback FallbackInFront() override {
    return display_.OnXWayland() ? ProgramFallback::kNone : ProgramFallback::kLastWhenNoWindow;
  }

 private:
  std::string ProcessNameOf(xcb_window_t window);
  X11Display& display_;
};

// The class part of a WM_CLASS value: the second of its two NUL-ended
// strings; empty when there is none.
std::string_view ClassPartOfWmClass(std::string_view value);

}  // namespace stampix
