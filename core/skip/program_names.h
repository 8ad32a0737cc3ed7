#pragma once

#include <string>

#include "core/tracker/window_text.h"

namespace stampix {

// How the platform names the program a window belongs to: the image file
// name on Windows ("obs64.exe"), the class part of WM_CLASS on X11 ("obs").
class ProgramNames {
 public:
  virtual ~ProgramNames() = default;
  // Empty when the window is gone, belongs to no nameable program, or is one
  // the user could not mean (the desktop shell's own windows).
  virtual std::u16string ProgramOf(WindowHandle window) = 0;
};

// Whether two program names are the same program: Windows file names ignore
// case, X11 class names do not.
enum class NameCase { kSensitive, kInsensitive };

}  // namespace stampix
