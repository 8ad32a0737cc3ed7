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

}  // namespace

bool DrawsOwnTitleBar(const TitleBarHints& hints) {
  if (hints.gtkFrameExtents) return true;
  return hints.motifFlags && (*hints.motifFlags & kMotifDecorationsFlag) != 0 &&
         hints.motifDecorations == 0;
}

std::optional<Rect> PlaceTitleLabel(const Rect& client, const FrameExtents& margins,
                                    std::int32_t labelWidth, std::int32_t labelHeight,
                                    double scale) {
  const std::int32_t left = client.x + static_cast<std::int32_t>(margins.left);
  const std::int32_t top = client.y + static_cast<std::int32_t>(margins.top);
  const std::int32_t right = client.x + client.width - static_cast<std::int32_t>(margins.right);
  const std::int32_t bottom = client.y + client.height - static_cast<std::int32_t>(margins.bottom);
  if (right <= left || bottom <= top) return std::nullopt;
  const std::int32_t strip =
      std::min(bottom - top, static_cast<std::int32_t>(std::lround(kStripHeight * scale)));
  if (labelHeight > strip) return std::nullopt;
  const std::int32_t labelRight = right - kCaptionButtons * strip;
  if (labelRight - labelWidth < left) return std::nullopt;
  return Rect{labelRight - labelWidth, top + (strip - labelHeight) / 2, labelWidth, labelHeight};
}

}  // namespace stampix
