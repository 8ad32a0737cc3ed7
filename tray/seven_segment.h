#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace stampix {

// The cell one seven-segment digit of the pictures is drawn in, in pixels.
struct DigitCell {
  int width;
  int height;
  int stroke;  // thickness of a segment
};

// Segments a..g (top, upper right, lower right, bottom, lower left, upper
// left, middle) as bits 0..6, for the digits 0 to 9.
inline constexpr std::array<std::uint8_t, 10> kSevenSegments{0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                             0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Whether pixel (x, y) of the cell, (0, 0) at its top left, is lit for the
// digit. The middle segment sits halfway between top and bottom, nearer the
// top where that cannot be exact; the side segments above and below it both
// cover its rows.
constexpr bool SegmentLit(const DigitCell& cell, int digit, int x, int y) {
  const std::uint8_t s = kSevenSegments[static_cast<std::size_t>(digit)];
  const int t = cell.stroke;
  const int mid = (cell.height - t) / 2;
  const bool top = y < t;
  const bool middle = y >= mid && y < mid + t;
  const bool bottom = y >= cell.height - t;
  const bool left = x < t;
  const bool right = x >= cell.width - t;
  const bool upper = y < mid + t;
  const bool lower = y >= mid;
  return ((s & 0x01) && top) || ((s & 0x02) && right && upper) || ((s & 0x04) && right && lower) ||
         ((s & 0x08) && bottom) || ((s & 0x10) && left && lower) || ((s & 0x20) && left && upper) ||
         ((s & 0x40) && middle);
}

}  // namespace stampix
