#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace stampix {

// Margins a window keeps around what it shows (shadows of a GTK client-side
// frame, a window manager's frame), in pixels.
struct FrameExtents {
  std::uint32_t left = 0;
  std::uint32_t right = 0;
  std::uint32_t top = 0;
  std::uint32_t bottom = 0;
};

// What a window says about its title bar.
struct TitleBarHints {
  std::optional<FrameExtents> gtkFrameExtents;  // _GTK_FRAME_EXTENTS, when set
  // _MOTIF_WM_HINTS: its flags and decorations fields, when set.
  std::optional<std::uint32_t> motifFlags;
  std::uint32_t motifDecorations = 0;
};

// Whether the window draws its own title bar, so that a title property,
// stamped or not, is seen on it by nobody looking at the screen. Only what
// the window asks for counts: a window manager that frames it without a
// title (borderless, hidden titles) leaves no title bar at all, and a label
// there would sit over the window's content.
bool DrawsOwnTitleBar(const TitleBarHints& hints);

struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The margins round what a window of the size given draws opaque
// (_NET_WM_OPAQUE_REGION), when that is one rectangle inside it: the frame
// GTK draws round its header bar where no compositor runs and it sets no
// _GTK_FRAME_EXTENTS. nullopt for any other region.
std::optional<FrameExtents> OpaqueRegionMargins(std::int32_t width, std::int32_t height,
                                                const std::vector<std::uint32_t>& region);

// The rows a label of the height given takes in the title strip at the top
// of what a window shows (the client less its GTK margins), across all of
// its width, and the room the caption buttons take at the strip's right.
struct TitleLabelBand {
  Rect band;  // in the same coordinates as the client
  std::int32_t buttonsRoom = 0;
  std::int32_t stripTop = 0;
  std::int32_t stripHeight = 0;
};
// nullopt when the strip is lower than the label or nothing is shown.
std::optional<TitleLabelBand> TitleStripBand(const Rect& client, const FrameExtents& margins,
                                             std::int32_t labelHeight, double scale);

// Where a label of the size given goes on a window that draws its own title
// bar: inside what it shows (the client less its GTK margins), right-aligned
// left of room for three caption buttons, in the middle of the top strip.
// scale: the desktop's (1 at 96 dpi). nullopt when the window is too small
// to hold the label beside its buttons.
std::optional<Rect> PlaceTitleLabel(const Rect& client, const FrameExtents& margins,
                                    std::int32_t labelWidth, std::int32_t labelHeight,
                                    double scale);

// Where a label goes when no empty stretch of the bar holds it: a tab right
// above the window's top edge, at the x PlaceTitleLabel gives, so that it
// covers none of the program's own pixels. blankTop: the rows at the top of
// the client that show nothing (GTK's shadow under a compositor, which then
// holds the tab); 0 where the window's margins are its own drawn frame (GTK
// without a compositor). workArea: _NET_WORKAREA of the current desktop
// (the screen less its panels). nullopt where the tab would leave the work
// area (a maximised or top-tiled window, a window at the screen's top): a
// tab under a panel or off the screen is seen by nobody, and one over a
// panel hides it.
std::optional<Rect> PlaceTitleTab(const Rect& client, const FrameExtents& margins,
                                  std::int32_t blankTop, const Rect& workArea,
                                  std::int32_t labelWidth, std::int32_t labelHeight, double scale);

// Where a label goes when neither the bar nor the room above it holds it
// (a window at the work area's top, maximised, or without a compositor's
// shadow): hanging right under the bar, at the x PlaceTitleLabel gives,
// over the top of the window's content. Only for content that is plain
// there, which the caller reads from the window's pixels. nullopt where it
// would leave what the window shows or the work area.
std::optional<Rect> PlaceUnderTitleBar(const Rect& client, const FrameExtents& margins,
                                       const Rect& workArea, std::int32_t labelWidth,
                                       std::int32_t labelHeight, double scale);

// Where a label goes over the title strip a window manager draws above the
// client (frame: its _NET_FRAME_EXTENTS): right-aligned left of room for
// four buttons as wide as the strip is high, in the strip's middle.
// nullopt without a strip, or when the strip cannot hold the label.
std::optional<Rect> PlaceOverFrameTitle(const Rect& client, const FrameExtents& frame,
                                        std::int32_t labelWidth, std::int32_t labelHeight);

}  // namespace stampix
