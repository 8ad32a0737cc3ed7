#pragma once

#include <string>
#include <string_view>

#include "core/skip/program_names.h"
#include "platform/x11/x11_display.h"

namespace stampix {

// A window's program is the class part of its WM_CLASS ("obs"); a window
// without one is named after its _NET_WM_PID process when that process runs
// on this machine. Two round trips, made only when another window comes to
// the front.
class X11ProgramNames final : public ProgramNames {
 public:
  explicit X11ProgramNames(X11Display& display) : display_(display) {}
  std::u16string ProgramOf(WindowHandle window) override;

 private:
  std::string ProcessNameOf(xcb_window_t window);
  X11Display& display_;
};

// The class part of a WM_CLASS value: the second of its two NUL-ended
// strings; empty when there is none.
std::string_view ClassPartOfWmClass(std::string_view value);

}  // namespace stampix
