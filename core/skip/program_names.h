#pragma once

#include <string>

#include "core/tracker/window_text.h"

namespace stampix {

// What the tray menu offers when no program can be named in front.
enum class ProgramFallback {
  // The program named last: on Windows a click on the tray puts the
  // taskbar, which names no program, in front.
  kLastWhenUnnamed,
  // The program named last only while no window at all is in front (an X11
  // tray that takes the focus leaves no active window); a window in front
  // that names no program offers none.
  kLastWhenNoWindow,
  // None: where no window in front means another kind of window is there
  // (a native Wayland one beside XWayland), the last X program is not meant.
  kNone,
};

// How the platform names the program a window belongs to: the image file
// name on Windows ("obs64.exe"), the class part of WM_CLASS on X11 ("obs").
class ProgramNames {
 public:
  virtual ~ProgramNames() = default;
  // Empty when the window is gone, belongs to no nameable program, or is one
  // the user could not mean (the desktop shell's own windows).
  virtual std::u16string ProgramOf(WindowHandle window) = 0;
  virtual ProgramFallback FallbackInFront() { return ProgramFallback::kLastWhenUnnamed; }
};

// Whether two program names are the same program: Windows file names ignore
// case, and so does X11, where one program's class and process name differ
// in case ("Spotify", "spotify").
enum class NameCase { kSensitive, kInsensitive };

}  // namespace stampix
