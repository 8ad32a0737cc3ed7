#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace stampix {

// The two 16 x 16 tray pictures (stamping on / off) and the window's own
// icon and logo, generated here so both front ends draw the same pixels.

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

// The standard 16 colours (black, maroon, green, ..., aqua, white) in the
// order of a 4-bit icon's palette.
inline constexpr std::array<Rgba, 16> kStandardPalette{{
    {0, 0, 0, 255},
    {128, 0, 0, 255},
    {0, 128, 0, 255},
    {128, 128, 0, 255},
    {0, 0, 128, 255},
    {128, 0, 128, 255},
    {0, 128, 128, 255},
    {192, 192, 192, 255},
    {128, 128, 128, 255},
    {255, 0, 0, 255},
    {0, 255, 0, 255},
    {255, 255, 0, 255},
    {0, 0, 255, 255},
    {255, 0, 255, 255},
    {0, 255, 255, 255},
    {255, 255, 255, 255},
}};

enum class TrayPictureKind { kEnabled, kDisabled };

inline constexpr int kTrayPictureSize = 16;
inline constexpr std::size_t kTrayIconFileSize = 318;

// The colour at (x, y), top row first; every pixel is opaque.
Rgba TrayPixel(TrayPictureKind kind, int x, int y);

// A Windows .ico file: one 16 x 16 image, 4 bits per pixel, the standard
// 16-colour palette and an all-zero mask.
std::array<std::uint8_t, kTrayIconFileSize> TrayIconFile(TrayPictureKind kind);

// Where pixel (x, y) of a square of side `size` lies, rows top first;
// widened before the product.
constexpr std::size_t PixelIndex(int x, int y, int size) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x);
}

// A square RGBA image, rows top first.
struct RgbaImage {
  int size = 0;
  std::vector<Rgba> pixels;  // size * size
  Rgba At(int x, int y) const { return pixels[PixelIndex(x, y, size)]; }
};

// The sizes a StatusNotifierItem host is offered; an XEmbed tray asks for
// its own, any from 16 up.
inline constexpr std::array<int, 5> kTrayPictureSizes{16, 22, 24, 32, 48};

// The tray picture for a slot of size pixels (at least 16). 16 is the
// picture of TrayPixel; from 22 up each size is drawn on a grid of its own
// ("12:34" in seven-segment digits with whole-pixel strokes, never a scaled
// copy); in between, the 16 px picture in the middle on a clear ground.
RgbaImage TrayPictureAt(TrayPictureKind kind, int size);

// The window icon and logo: "12:34" in digital-clock digits on a blue tiled
// ground, at 16, 32 or 48 pixels (any size from 16 up works).
RgbaImage ClockIconImage(int size);

}  // namespace stampix
