#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/xcb/title_bar_layout.h"

namespace stampix {

// A window's title strip as read from the window: row by row, 0x..RRGGBB
// each (the top byte is ignored). A label's rows start at labelTop.
struct StripPixels {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;
  std::int32_t labelTop = 0;
  std::int32_t labelHeight = 0;
};

// Columns [begin, end) of a strip.
struct ColumnSpan {
  std::int32_t begin = 0;
  std::int32_t end = 0;
  friend bool operator==(const ColumnSpan&, const ColumnSpan&) = default;
};

// Which columns show only the bar's background in the label's rows and in
// half the padding above and below them: per row the most common colour
// near the bar's in the padding at the top, give or take a shade. covered:
// columns whose pixels in the label's rows are the label's own (read where
// no compositor keeps the window's); they count as background when the bar
// shows above and below the label and in the columns either side of it.
std::vector<bool> BackgroundColumns(const StripPixels& strip,
                                    std::optional<ColumnSpan> covered = std::nullopt);

// Whether an area shows one colour only, give or take a shade (gradients,
// dithering): content nobody needs to see under a label. covered: a block of
// it, in the area's coordinates, that shows the label itself (read where no
// compositor keeps the window's pixels); left out.
bool ShowsOnlyBackground(const StripPixels& area, std::optional<Rect> covered = std::nullopt);

// The first row of an area from which the given number of rows show only
// background (ShowsOnlyBackground): where a window's content begins under
// the rest of a bar taller than it was thought to be, and its border.
// nullopt when no such rows are in the area.
std::optional<std::int32_t> FirstPlainRows(const StripPixels& area, std::int32_t rows,
                                           std::optional<Rect> covered = std::nullopt);

// Where a label goes in a strip with those free columns (its left column),
// with margin free columns either side of it (none needed against the
// caption buttons' room, from column limit on): right-aligned in the right-most free run
// that holds it right of the strip's middle, else in the widest run that
// holds it. nullopt when none does.
std::optional<std::int32_t> ChooseLabelColumn(const std::vector<bool>& free,
                                              std::int32_t labelWidth, std::int32_t margin,
                                              std::int32_t limit);

}  // namespace stampix
