#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/skip/title_bars.h"
#include "platform/xcb/title_bar_layout.h"
#include "platform/xcb/x11_display.h"
#include "platform/xcb/x11_window_text.h"

namespace stampix {

// A property of 32-bit values, as the request of cookie answered it;
// nullopt when it is not set or of another format.
std::optional<std::vector<std::uint32_t>> Cardinals(xcb_connection_t* connection,
                                                    xcb_get_property_cookie_t cookie);
// Left, right, top and bottom, from a property of at least four of them.
std::optional<FrameExtents> Extents(const std::optional<std::vector<std::uint32_t>>& values);

// What a client window says of its title bar: _GTK_FRAME_EXTENTS,
// _MOTIF_WM_HINTS and _NET_FRAME_EXTENTS, in one round trip.
// windowManagerRuns is left false.
TitleBarHints ReadTitleBarHints(xcb_connection_t* connection, const X11Atoms& atoms,
                                xcb_window_t window);

// For the tray menu's check of the label over the program in front: read
// afresh each time the menu opens, on the thread that holds the connection.
class X11TitleBars final : public TitleBars {
 public:
  // Both must outlive this.
  X11TitleBars(X11Display& display, const X11WindowText& windows)
      : display_(display), windows_(windows) {}
  bool DrawsOwnTitleBar(WindowHandle window) override;

 private:
  X11Display& display_;
  const X11WindowText& windows_;
};

}  // namespace stampix
