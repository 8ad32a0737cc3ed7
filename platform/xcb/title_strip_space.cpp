#include "platform/xcb/title_strip_space.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace stampix {
namespace {

// Shades a bar's background may take (gradients, dithering) and still be
// background; anti-aliased text and icons differ by more.
constexpr int kShadeTolerance = 10;
// How far a gradient bar may drift from its colour at the top to the
// label's rows; a button's face differs by more.
constexpr int kGradientTolerance = 10;

std::uint32_t Rgb(std::uint32_t pixel) { return pixel & 0xFFFFFFU; }

bool Near(std::uint32_t a, std::uint32_t b, int tolerance = kShadeTolerance) {
  if (a == b) return true;  // most of a bar is exactly its colour
  for (int shift = 0; shift < 24; shift += 8) {
    const int channelA = static_cast<int>((a >> shift) & 0xFFU);
    const int channelB = static_cast<int>((b >> shift) & 0xFFU);
    if (std::abs(channelA - channelB) > tolerance) return false;
  }
  return true;
}

// The colour that fills more than half of the row, if one does: found in
// one pass (Boyer and Moore's majority vote) and one count.
std::optional<std::uint32_t> Majority(const std::vector<std::uint32_t>& row) {
  std::uint32_t candidate = 0;
  std::size_t lead = 0;
  for (const std::uint32_t colour : row) {
    if (lead == 0) {
      candidate = colour;
      lead = 1;
    } else if (colour == candidate) {
      ++lead;
    } else {
      --lead;
    }
  }
  const auto count = static_cast<std::size_t>(std::count(row.begin(), row.end(), candidate));
  if (count * 2 > row.size()) return candidate;
  return std::nullopt;
}

// Ties go to the lowest colour. A bar's row is most often more than half
// one colour, which needs no sorting.
std::uint32_t MostCommon(const std::vector<std::uint32_t>& colours) {
  if (const std::optional<std::uint32_t> majority = Majority(colours)) return *majority;
  std::vector<std::uint32_t> row = colours;
  std::sort(row.begin(), row.end());
  std::uint32_t best = row.front();
  std::size_t bestCount = 0;
  for (std::size_t start = 0; start < row.size();) {
    std::size_t end = start;
    while (end < row.size() && row[end] == row[start]) ++end;
    if (end - start > bestCount) {
      bestCount = end - start;
      best = row[start];
    }
    start = end;
  }
  return best;
}

// The bar's colour where nothing but bar is: in the padding above the
// buttons, which reach higher than the label. nullopt without padding.
std::optional<std::uint32_t> BarColour(const StripPixels& strip, std::int32_t labelTop) {
  if (labelTop < 4) return std::nullopt;
  const auto width = static_cast<std::ptrdiff_t>(strip.width);
  const auto begin = strip.pixels.begin() + labelTop / 4 * width;
  const auto end = strip.pixels.begin() + labelTop / 2 * width;
  std::vector<std::uint32_t> top;
  std::transform(begin, end, std::back_inserter(top), Rgb);
  return MostCommon(top);
}

// Under the label, columns [begin, end): free where the bar shows above
// and below it and on both sides of it.
void JudgeCovered(std::vector<bool>& free, std::int32_t begin, std::int32_t end) {
  const auto first = static_cast<std::size_t>(begin);
  const auto last = static_cast<std::size_t>(end);
  const bool leftFree = first == 0 || free[first - 1];
  const bool rightFree = last == free.size() || free[last];
  for (std::size_t x = first; x < last; ++x) free[x] = free[x] && leftFree && rightFree;
}

}  // namespace

std::vector<bool> BackgroundColumns(const StripPixels& strip, std::optional<ColumnSpan> covered) {
  const auto width = static_cast<std::size_t>(std::max(strip.width, 0));
  if (strip.height <= 0 || strip.pixels.size() != width * static_cast<std::size_t>(strip.height)) {
    return std::vector<bool>(width, false);
  }
  const std::int32_t labelTop = std::clamp(strip.labelTop, 0, strip.height - 1);
  const std::int32_t labelBottom =
      std::clamp(labelTop + strip.labelHeight, labelTop + 1, strip.height);
  std::int32_t coveredBegin = 0;
  std::int32_t coveredEnd = 0;
  if (covered) {
    coveredBegin = std::clamp(covered->begin, 0, strip.width);
    coveredEnd = std::clamp(covered->end, coveredBegin, strip.width);
  }
  const auto isCovered = [&](std::size_t column, std::int32_t y) {
    return y >= labelTop && y < labelBottom && static_cast<std::int32_t>(column) >= coveredBegin &&
           static_cast<std::int32_t>(column) < coveredEnd;
  };
  const std::optional<std::uint32_t> bar = BarColour(strip, labelTop);
  // The label's rows and half the padding either side: a button whose face
  // is near the bar's shows its edges there.
  const std::int32_t firstRow = labelTop / 2;
  const std::int32_t lastRow = strip.height - (strip.height - labelBottom) / 2;
  std::vector<bool> free(width, true);
  std::vector<std::uint32_t> row;
  std::uint32_t background = bar.value_or(0);
  for (std::int32_t y = firstRow; y < lastRow; ++y) {
    const auto first = strip.pixels.begin() + static_cast<std::ptrdiff_t>(y * width);
    const auto pixel = [&](std::size_t x) { return Rgb(first[static_cast<std::ptrdiff_t>(x)]); };
    row.clear();
    // A button wider than the bar left free would be the row's most common
    // colour: only colours near the bar's count.
    for (std::size_t x = 0; x < width; ++x) {
      if (!isCovered(x, y) && (!bar || Near(pixel(x), *bar, kGradientTolerance))) {
        row.push_back(pixel(x));
      }
    }
    if (row.empty()) return std::vector<bool>(width, false);  // no bar in this row
    // Most rows are mostly the colour of the row above: a colour that fills
    // more than half of a row is its most common without counting the rest.
    const auto same = std::count(row.begin(), row.end(), background);
    if (static_cast<std::size_t>(same) * 2 <= row.size()) background = MostCommon(row);
    for (std::size_t x = 0; x < width; ++x) {
      if (!isCovered(x, y) && !Near(pixel(x), background)) free[x] = false;
    }
  }
  if (coveredEnd > coveredBegin) JudgeCovered(free, coveredBegin, coveredEnd);
  return free;
}

bool ShowsOnlyBackground(const StripPixels& area, std::optional<Rect> covered) {
  const auto width = static_cast<std::size_t>(std::max(area.width, 0));
  const auto height = static_cast<std::size_t>(std::max(area.height, 0));
  if (width == 0 || height == 0 || area.pixels.size() != width * height) return false;
  const auto isCovered = [&](std::size_t x, std::size_t y) {
    if (!covered) return false;
    const auto column = static_cast<std::int32_t>(x);
    const auto row = static_cast<std::int32_t>(y);
    return column >= covered->x && column < covered->x + covered->width && row >= covered->y &&
           row < covered->y + covered->height;
  };
  std::vector<std::uint32_t> shown;
  shown.reserve(area.pixels.size());
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      if (!isCovered(x, y)) shown.push_back(Rgb(area.pixels[y * width + x]));
    }
  }
  if (shown.empty()) return false;  // nothing of the window seen
  const std::uint32_t background = MostCommon(shown);
  return std::all_of(shown.begin(), shown.end(),
                     [&](std::uint32_t pixel) { return Near(pixel, background); });
}

std::optional<std::int32_t> FirstPlainRows(const StripPixels& area, std::int32_t rows,
                                           std::optional<Rect> covered) {
  const auto width = static_cast<std::size_t>(std::max(area.width, 0));
  if (rows <= 0 || area.height < rows ||
      area.pixels.size() != width * static_cast<std::size_t>(area.height)) {
    return std::nullopt;
  }
  for (std::int32_t top = 0; top + rows <= area.height; ++top) {
    const auto first =
        area.pixels.begin() + static_cast<std::ptrdiff_t>(top) * static_cast<std::ptrdiff_t>(width);
    StripPixels part{
        area.width, rows,
        std::vector<std::uint32_t>(
            first, first + static_cast<std::ptrdiff_t>(rows) * static_cast<std::ptrdiff_t>(width))};
    std::optional<Rect> partCovered;
    if (covered) partCovered = Rect{covered->x, covered->y - top, covered->width, covered->height};
    if (ShowsOnlyBackground(part, partCovered)) return top;
  }
  return std::nullopt;
}

std::optional<std::int32_t> ChooseLabelColumn(const std::vector<bool>& free,
                                              std::int32_t labelWidth, std::int32_t margin,
                                              std::int32_t limit) {
  const auto width = static_cast<std::int32_t>(free.size());
  const std::int32_t end = std::clamp(limit, 0, width);
  const std::int32_t middle = width / 2;
  std::optional<std::int32_t> rightOfMiddle;
  std::optional<std::int32_t> widest;
  std::int32_t widestLength = 0;
  for (std::int32_t start = 0; start < end;) {
    if (!free[static_cast<std::size_t>(start)]) {
      ++start;
      continue;
    }
    std::int32_t stop = start;
    while (stop < end && free[static_cast<std::size_t>(stop)]) ++stop;
    // The caption buttons' room is room enough on that side.
    const std::int32_t rightMargin = stop == end ? 0 : margin;
    if (stop - start >= labelWidth + margin + rightMargin) {
      const std::int32_t x = stop - rightMargin - labelWidth;
      if (x >= middle) rightOfMiddle = x;  // later runs lie further right
      if (stop - start > widestLength) {
        widestLength = stop - start;
        widest = x;
      }
    }
    start = stop;
  }
  return rightOfMiddle ? rightOfMiddle : widest;
}

}  // namespace stampix
