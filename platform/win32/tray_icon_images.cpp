#include "platform/win32/tray_icon_images.h"

#include <algorithm>
#include <cmath>

#include "tray/seven_segment.h"

namespace stampix::win32 {
namespace {

// How one size is drawn, in its own pixels.
struct Layout {
  int size;
  int outline;      // width of the outline ring
  int digitWidth;   // of one digit cell
  int digitHeight;  // of one digit cell
  int stroke;       // width of a segment
  int gapX;         // between the two digits of a row
  int gapY;         // between the two rows
};

constexpr std::array<Layout, kTrayIconSizes.size()> kLayouts{{
    {16, 1, 3, 5, 1, 1, 2},
    {20, 1, 4, 6, 1, 2, 2},
    {24, 1, 5, 8, 1, 2, 2},
    {32, 2, 7, 10, 2, 3, 3},
    {40, 2, 9, 13, 2, 4, 4},
}};

struct Palette {
  Rgba outline;
  Rgba ground;
  Rgba ink;
};

// Outline luminance between 0.143 and 0.265 gives at least 3:1 on both
// taskbars; the ground is dark so the white digits keep their contrast.
constexpr Palette kEnabled{{60, 120, 216, 255}, {0, 24, 110, 255}, {255, 255, 255, 255}};
constexpr Palette kDisabled{{122, 122, 122, 255}, {48, 48, 48, 255}, {208, 208, 208, 255}};

const Palette& PaletteOf(TrayPictureKind kind) {
  return kind == TrayPictureKind::kDisabled ? kDisabled : kEnabled;
}

const Layout& LayoutOf(int size) {
  for (const Layout& layout : kLayouts) {
    if (layout.size == size) return layout;
  }
  return kLayouts.front();
}

bool Ink(const Layout& l, int x, int y) {
  const int width = 2 * l.digitWidth + l.gapX;
  const int height = 2 * l.digitHeight + l.gapY;
  const int left = (l.size - width) / 2;
  const int top = (l.size - height + 1) / 2;
  constexpr int kDigits[2][2] = {{1, 2}, {3, 4}};
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      const int cx = x - left - column * (l.digitWidth + l.gapX);
      const int cy = y - top - row * (l.digitHeight + l.gapY);
      if (cx >= 0 && cx < l.digitWidth && cy >= 0 && cy < l.digitHeight &&
          SegmentLit({l.digitWidth, l.digitHeight, l.stroke}, kDigits[row][column], cx, cy)) {
        return true;
      }
    }
  }
  return false;
}

double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgba c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

}  // namespace

int TrayIconSizeFor(int smallIconPixels) {
  for (const int size : kTrayIconSizes) {
    if (size >= smallIconPixels) return size;
  }
  return kTrayIconSizes.back();
}

RgbaImage TrayIconImage(TrayPictureKind kind, int size) {
  const Layout& layout = LayoutOf(size);
  const Palette& palette = PaletteOf(kind);
  RgbaImage image;
  image.size = layout.size;
  image.pixels.resize(PixelIndex(0, layout.size, layout.size));
  const int last = layout.size - 1;
  for (int y = 0; y < layout.size; ++y) {
    for (int x = 0; x < layout.size; ++x) {
      const int edge = std::min({x, y, last - x, last - y});
      Rgba colour = palette.ground;
      if (edge < layout.outline) {
        colour = palette.outline;
      } else if (Ink(layout, x, y)) {
        colour = palette.ink;
      }
      image.pixels[PixelIndex(x, y, layout.size)] = colour;
    }
  }
  return image;
}

Rgba TrayOutlineColour(TrayPictureKind kind) { return PaletteOf(kind).outline; }

double ContrastRatio(Rgba a, Rgba b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace stampix::win32
