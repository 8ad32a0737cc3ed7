// Cost of judging which columns of a title strip are empty, on a strip as a
// header bar at 100 % shows it: 900 x 47 with a gently shaded bar, two flat
// buttons with icons on the left, a centred title and three caption buttons.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/xcb/title_strip_space.h"

namespace stampix {
namespace {

constexpr std::int32_t kWidth = 900;
constexpr std::int32_t kHeight = 47;
constexpr std::int32_t kLabelTop = 12;
constexpr std::int32_t kLabelHeight = 23;

std::uint32_t Grey(std::uint32_t level) { return level << 16 | level << 8 | level; }

StripPixels HeaderBar() {
  StripPixels strip{kWidth, kHeight,
                    std::vector<std::uint32_t>(static_cast<std::size_t>(kWidth * kHeight)),
                    kLabelTop, kLabelHeight};
  const auto at = [&](std::int32_t x, std::int32_t y) -> std::uint32_t& {
    return strip.pixels[static_cast<std::size_t>(y * kWidth + x)];
  };
  // A bar a shade darker towards its bottom.
  for (std::int32_t y = 0; y < kHeight; ++y) {
    for (std::int32_t x = 0; x < kWidth; ++x)
      at(x, y) = Grey(0xEE - static_cast<std::uint32_t>(y / 12));
  }
  // Flat buttons: an outline, an icon of anti-aliased strokes inside.
  const auto button = [&](std::int32_t begin, std::int32_t end) {
    for (std::int32_t y = 6; y < 41; ++y) {
      for (std::int32_t x = begin; x < end; ++x) {
        const bool edge = y == 6 || y == 40 || x == begin || x == end - 1;
        if (edge)
          at(x, y) = Grey(0xC0);
        else if ((x * 7 + y * 3) % 11 == 0)
          at(x, y) = Grey(0x30 + static_cast<std::uint32_t>(x % 5) * 0x20);
      }
    }
  };
  button(8, 42);
  button(46, 80);
  // The title: glyph-like strokes in many greys.
  for (std::int32_t y = 16; y < 31; ++y) {
    for (std::int32_t x = 380; x < 520; ++x) {
      if ((x * 13 + y * 5) % 7 < 2)
        at(x, y) = Grey(0x20 + static_cast<std::uint32_t>((x + y) % 9) * 0x14);
    }
  }
  // Caption buttons: round, filled, on the right.
  for (const std::int32_t centre : {780, 826, 872}) {
    for (std::int32_t y = 12; y < 36; ++y) {
      for (std::int32_t x = centre - 12; x < centre + 12; ++x) {
        const std::int32_t dx = x - centre;
        const std::int32_t dy = y - 24;
        if (dx * dx + dy * dy <= 144) at(x, y) = Grey(0xD8);
      }
    }
  }
  return strip;
}

// One judgement, as the label makes it every few seconds while it shows.
void BM_BackgroundColumns(benchmark::State& state) {
  const StripPixels strip = HeaderBar();
  for (auto _ : state) {
    benchmark::DoNotOptimize(BackgroundColumns(strip));
  }
}
BENCHMARK(BM_BackgroundColumns);

// The same with the label's own pixels under it (no compositor).
void BM_BackgroundColumnsUnderTheLabel(benchmark::State& state) {
  StripPixels strip = HeaderBar();
  for (std::int32_t y = kLabelTop; y < kLabelTop + kLabelHeight; ++y) {
    for (std::int32_t x = 640; x < 730; ++x) {
      strip.pixels[static_cast<std::size_t>(y * kWidth + x)] = 0x202020;
    }
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(BackgroundColumns(strip, ColumnSpan{640, 730}));
  }
}
BENCHMARK(BM_BackgroundColumnsUnderTheLabel);

}  // namespace
}  // namespace stampix
