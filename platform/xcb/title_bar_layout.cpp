#include "platform/xcb/title_bar_layout.h"

#include <algorithm>
#include <cmath>

namespace stampix {
namespace {

// _MOTIF_WM_HINTS: the flag that makes the decorations field count.
constexpr std::uint32_t kMotifDecorationsFlag = 1U << 1;
// Height of a GTK header bar at scale 1.
constexpr double kStripHeight = 46.0;
// Caption buttons a title bar most often has: minimise, maximise, close.
constexpr std::int32_t kCaptionButtons = 3;
// Buttons a window manager's title strip has at most on its right: xfwm4's
// shade, hide, maximise and close.
constexpr std::int32_t kFrameButtons = 4;
// Rows kept between a header bar's estimated bottom and a label under it.
constexpr double kUnderBarGap = 2.0;

}  // namespace

bool DrawsOwnTitleBar(const TitleBarHints& hints) {
  if (hints.gtkFrameExtents) return true;
  return hints.motifFlags && (*hints.motifFlags & kMotifDecorationsFlag) != 0 &&
         hints.motifDecorations == 0;
}

std::optional<FrameExtents> OpaqueRegionMargins(std::int32_t width, std::int32_t height,
                                                const std::vector<std::uint32_t>& region) {
  if (region.size() != 4 || width <= 0 || height <= 0) return std::nullopt;
  const std::int64_t x = region[0];
  const std::int64_t y = region[1];
  const std::int64_t right = x + region[2];
  const std::int64_t bottom = y + region[3];
  if (region[2] == 0 || region[3] == 0 || right > width || bottom > height) return std::nullopt;
  return FrameExtents{static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(width - right),
                      static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(height - bottom)};
}

std::optional<TitleLabelBand> TitleStripBand(const Rect& client, const FrameExtents& margins,
                                             std::int32_t labelHeight, double scale) {
  const std::int32_t left = client.x + static_cast<std::int32_t>(margins.left);
  const std::int32_t top = client.y + static_cast<std::int32_t>(margins.top);
  const std::int32_t right = client.x + client.width - static_cast<std::int32_t>(margins.right);
  const std::int32_t bottom = client.y + client.height - static_cast<std::int32_t>(margins.bottom);
  if (right <= left || bottom <= top) return std::nullopt;
  const std::int32_t strip =
      std::min(bottom - top, static_cast<std::int32_t>(std::lround(kStripHeight * scale)));
  if (labelHeight > strip) return std::nullopt;
  return TitleLabelBand{Rect{left, top + (strip - labelHeight) / 2, right - left, labelHeight},
                        kCaptionButtons * strip, top, strip};
}

std::optional<Rect> PlaceTitleLabel(const Rect& client, const FrameExtents& margins,
                                    std::int32_t labelWidth, std::int32_t labelHeight,
                                    double scale) {
  const std::optional<TitleLabelBand> strip = TitleStripBand(client, margins, labelHeight, scale);
  if (!strip) return std::nullopt;
  const Rect& band = strip->band;
  const std::int32_t labelRight = band.x + band.width - strip->buttonsRoom;
  if (labelRight - labelWidth < band.x) return std::nullopt;
  return Rect{labelRight - labelWidth, band.y, labelWidth, labelHeight};
}

std::optional<Rect> PlaceTitleTab(const Rect& client, const FrameExtents& margins,
                                  std::int32_t blankTop, const Rect& workArea,
                                  std::int32_t labelWidth, std::int32_t labelHeight, double scale) {
  const std::optional<Rect> inBar =
      PlaceTitleLabel(client, margins, labelWidth, labelHeight, scale);
  if (!inBar) return std::nullopt;
  const Rect tab{inBar->x, client.y + blankTop - labelHeight, labelWidth, labelHeight};
  const bool inWorkArea = tab.x >= workArea.x && tab.y >= workArea.y &&
                          tab.x + tab.width <= workArea.x + workArea.width &&
                          tab.y + tab.height <= workArea.y + workArea.height;
  if (!inWorkArea) return std::nullopt;
  return tab;
}

std::optional<Rect> PlaceUnderTitleBar(const Rect& client, const FrameExtents& margins,
                                       const Rect& workArea, std::int32_t labelWidth,
                                       std::int32_t labelHeight, double scale) {
  const std::optional<TitleLabelBand> strip = TitleStripBand(client, margins, labelHeight, scale);
  const std::optional<Rect> inBar =
      PlaceTitleLabel(client, margins, labelWidth, labelHeight, scale);
  if (!strip || !inBar) return std::nullopt;
  // Clear of the bar's bottom edge, which the strip's height only estimates.
  const auto gap = static_cast<std::int32_t>(std::lround(kUnderBarGap * scale));
  const Rect under{inBar->x, strip->stripTop + strip->stripHeight + gap, labelWidth, labelHeight};
  const std::int32_t shownBottom =
      client.y + client.height - static_cast<std::int32_t>(margins.bottom);
  const bool inWorkArea =
      under.y >= workArea.y && under.y + under.height <= workArea.y + workArea.height &&
      under.x >= workArea.x && under.x + under.width <= workArea.x + workArea.width;
  if (under.y + under.height > shownBottom || !inWorkArea) return std::nullopt;
  return under;
}

std::optional<Rect> PlaceOverFrameTitle(const Rect& client, const FrameExtents& frame,
                                        std::int32_t labelWidth, std::int32_t labelHeight) {
  const auto strip = static_cast<std::int32_t>(frame.top);
  if (strip <= 0 || labelHeight > strip) return std::nullopt;
  const std::int32_t left = client.x - static_cast<std::int32_t>(frame.left);
  const std::int32_t right = client.x + client.width + static_cast<std::int32_t>(frame.right);
  const std::int32_t labelRight = right - kFrameButtons * strip;
  if (labelRight - labelWidth < left) return std::nullopt;
  return Rect{labelRight - labelWidth, client.y - strip + (strip - labelHeight) / 2, labelWidth,
              labelHeight};
}

}  // namespace stampix
