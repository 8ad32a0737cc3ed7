#pragma once

#include "core/tracker/window_text.h"

namespace stampix {

// What the desktop says of a window's title bar, for the time label over
// the title bars that windows draw themselves. A binding that can show such
// a label provides one; without it no label is offered.
class TitleBars {
 public:
  virtual ~TitleBars() = default;
  // Whether the window draws its own title bar, so that its title property
  // is seen by nobody looking at the screen. False for a window that is gone.
  virtual bool DrawsOwnTitleBar(WindowHandle window) = 0;
};

}  // namespace stampix
