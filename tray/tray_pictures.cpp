#include "tray/tray_pictures.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "tray/seven_segment.h"

namespace stampix {
namespace {

// The enabled picture; the disabled one maps its colours to greys.
constexpr std::array<std::string_view, 16> kEnabledRows{
    "AATAATAATAATAATA", "AATAATAATAATAATA", "TTTTTTTTTTTTTTTT", "AATAATAATAATAATA",
    "AATAATAATAATAATA", "BBBNBNBNBNNNNNNN", "BBWBWWNBNWWNNNNW", "BWWNBNWNWNNWNNWW",
    "BBWBBWNBNBWBNWNW", "BBWNWNBNWNNWNWWW", "BBWBWWWBNWWNNNNW", "AATAATAATAATAATA",
    "AATAATAATAATAATA", "TTTTTTTTTTTTTTTT", "AATAATAATAATAATA", "AATAATAATAATAATA",
};

std::uint8_t PaletteIndex(char letter, TrayPictureKind kind) {
  const bool grey = kind == TrayPictureKind::kDisabled;
  switch (letter) {
    case 'A':
      return grey ? 7 : 14;  // aqua -> silver
    case 'T':
      return grey ? 8 : 6;  // teal -> grey
    case 'B':
      return grey ? 8 : 12;  // blue -> grey
    case 'N':
      return grey ? 0 : 4;  // navy -> black
    default:
      return 15;  // white stays white
  }
}

// The tray picture at sizes from 22 up: the 16 px design (tiled ground, a
// band across the middle going from blue to navy, white "12:34") laid out
// anew for the size, so that strokes stay whole pixels.
struct TrayLayout {
  int stroke;  // of the digits' segments and the colon's dots
  int digitWidth;
  int digitHeight;
  int gap;  // between the characters
  int left;
  int top;   // of the digits
  int tile;  // period of the ground's lines
};

constexpr int kSmallestDrawnTray = 22;

TrayLayout TrayLayoutFor(int size) {
  const int stroke = size >= 40 ? 3 : size >= 28 ? 2 : 1;
  const int gap = size >= 40 ? 2 : 1;
  const int colon = stroke;
  const int width = (size - colon - 4 * gap) / 4;
  // About 7 : 4, as the 16 px digits' 5 : 3, with even inner spaces.
  const int inner = std::max(1, (width * 7 / 4 - 3 * stroke) / 2);
  const int height = 3 * stroke + 2 * inner;
  const int total = 4 * width + colon + 4 * gap;
  return {.stroke = stroke,
          .digitWidth = width,
          .digitHeight = height,
          .gap = gap,
          .left = (size - total) / 2,
          .top = (size - height) / 2,
          .tile = std::max(3, (3 * size + 8) / 16)};
}

bool TrayInk(const TrayLayout& l, int x, int y) {
  const int cy = y - l.top;
  if (cy < 0 || cy >= l.digitHeight) return false;
  int cellLeft = l.left;
  for (const int digit : {1, 2, -1, 3, 4}) {
    const int width = digit < 0 ? l.stroke : l.digitWidth;
    const int cx = x - cellLeft;
    if (cx >= 0 && cx < width) {
      if (digit >= 0) return SegmentLit({l.digitWidth, l.digitHeight, l.stroke}, digit, cx, cy);
      // The colon's dots, as far from the top as from the bottom.
      const int inner = (l.digitHeight - 3 * l.stroke) / 2;
      const int dot = l.stroke + std::max(0, (inner - l.stroke) / 2);
      return (cy >= dot && cy < dot + l.stroke) ||
             (cy >= l.digitHeight - dot - l.stroke && cy < l.digitHeight - dot);
    }
    cellLeft += width + l.gap;
  }
  return false;
}

// The letter of kEnabledRows at (x, y) of the drawn picture of side size.
char DrawnTrayLetter(const TrayLayout& l, int size, int x, int y) {
  const int bandTop = l.top - 1;
  const int bandBottom = l.top + l.digitHeight;
  if (y >= bandTop && y <= bandBottom) {
    if (TrayInk(l, x, y)) return 'W';
    if (x < size * 3 / 16) return 'B';
    if (x >= size * 10 / 16) return 'N';
    return (x + y) % 2 == 1 ? 'B' : 'N';
  }
  const int fromBand = y < bandTop ? bandTop - y : y - bandBottom;
  if (fromBand % l.tile == 0) return 'T';
  return x % l.tile == l.tile - 1 ? 'T' : 'A';
}

std::uint8_t PixelIndex(TrayPictureKind kind, int x, int y) {
  return PaletteIndex(kEnabledRows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], kind);
}

void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

Rgba TrayPixel(TrayPictureKind kind, int x, int y) {
  return kStandardPalette[PixelIndex(kind, x, y)];
}

RgbaImage TrayPictureAt(TrayPictureKind kind, int size) {
  size = std::max(size, kTrayPictureSize);
  RgbaImage image;
  image.size = size;
  image.pixels.assign(PixelIndex(0, size, size), Rgba{0, 0, 0, 0});
  if (size < kSmallestDrawnTray) {
    // Too small for a grid of its own: the 16 px picture, unscaled.
    const int offset = (size - kTrayPictureSize) / 2;
    for (int y = 0; y < kTrayPictureSize; ++y) {
      for (int x = 0; x < kTrayPictureSize; ++x) {
        image.pixels[PixelIndex(x + offset, y + offset, size)] = TrayPixel(kind, x, y);
      }
    }
    return image;
  }
  const TrayLayout layout = TrayLayoutFor(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      image.pixels[PixelIndex(x, y, size)] =
          kStandardPalette[PaletteIndex(DrawnTrayLetter(layout, size, x, y), kind)];
    }
  }
  return image;
}

std::array<std::uint8_t, kTrayIconFileSize> TrayIconFile(TrayPictureKind kind) {
  constexpr std::uint32_t kDirSize = 6 + 16;
  constexpr std::uint32_t kXorSize = 16 * 8;  // 16 rows of 16 nibbles
  constexpr std::uint32_t kAndSize = 16 * 4;  // 16 rows of 16 bits, padded to 32
  constexpr std::uint32_t kImageSize = 40 + 16 * 4 + kXorSize + kAndSize;
  static_assert(kDirSize + kImageSize == kTrayIconFileSize);

  std::array<std::uint8_t, kTrayIconFileSize> file{};
  std::uint8_t* p = file.data();
  // ICONDIR: reserved, type 1 (icon), one image.
  Put16(p + 2, 1);
  Put16(p + 4, 1);
  // ICONDIRENTRY.
  p[6] = 16;
  p[7] = 16;
  p[8] = 16;  // colours
  Put16(p + 10, 1);
  Put16(p + 12, 4);
  Put32(p + 14, kImageSize);
  Put32(p + 18, kDirSize);
  // BITMAPINFOHEADER; the height counts the colour and mask halves.
  std::uint8_t* h = p + kDirSize;
  Put32(h, 40);
  Put32(h + 4, 16);
  Put32(h + 8, 32);
  Put16(h + 12, 1);
  Put16(h + 14, 4);
  Put32(h + 20, kXorSize + kAndSize);
  // Palette as B, G, R, 0.
  std::uint8_t* pal = h + 40;
  for (std::size_t i = 0; i < kStandardPalette.size(); ++i) {
    pal[4 * i] = kStandardPalette[i].b;
    pal[4 * i + 1] = kStandardPalette[i].g;
    pal[4 * i + 2] = kStandardPalette[i].r;
  }
  // Colour bits bottom row first, the left pixel in the high nibble. The
  // mask after them stays all zero: every pixel is opaque.
  std::uint8_t* bits = pal + 64;
  for (int row = 0; row < 16; ++row) {
    const int y = 15 - row;
    for (int x = 0; x < 16; x += 2) {
      bits[row * 8 + x / 2] =
          static_cast<std::uint8_t>(PixelIndex(kind, x, y) << 4 | PixelIndex(kind, x + 1, y));
    }
  }
  return file;
}

namespace {

// The clock picture on a 24 x 24 design grid, scaled to the wanted size.
constexpr int kGrid = 24;
constexpr int kDigitTop = 8;
constexpr int kDigitHeight = 7;
constexpr int kDigitWidth = 4;

// The digits of the 24 grid, one pixel thick.
constexpr DigitCell kClockDigit{kDigitWidth, kDigitHeight, 1};

bool ClockInk(int gx, int gy) {
  const int cy = gy - kDigitTop;
  if (cy < 0 || cy >= kDigitHeight) return false;
  struct Cell {
    int left;
    int digit;  // -1: the colon
  };
  constexpr std::array<Cell, 5> kCells{{{1, 1}, {6, 2}, {11, -1}, {14, 3}, {19, 4}}};
  for (const Cell& cell : kCells) {
    const int cx = gx - cell.left;
    if (cell.digit < 0) {
      if (cx >= 0 && cx < 2 && (cy == 1 || cy == kDigitHeight - 2)) return true;
    } else if (cx >= 0 && cx < kDigitWidth && SegmentLit(kClockDigit, cell.digit, cx, cy)) {
      return true;
    }
  }
  return false;
}

// Below 24 pixels the 24-grid picture loses whole rows and columns of its
// digits: small icons are drawn on a 16-grid of their own, digits 3 x 5.
constexpr int kSmallGrid = 16;
constexpr int kSmallDigitTop = 5;
constexpr int kSmallDigitHeight = 5;
// "1" in columns 0..1, "2" in 3..5, the colon in 7, "3" in 9..11, "4" in 13..15.
constexpr std::array<std::string_view, kSmallDigitHeight> kSmallInk{
    ".#.###...###.#.#", "##...#.#...#.#.#", ".#.###....##.###",
    ".#.#...#...#...#", ".#.###...###...#",
};

bool SmallClockInk(int gx, int gy) {
  const int cy = gy - kSmallDigitTop;
  if (cy < 0 || cy >= kSmallDigitHeight) return false;
  return kSmallInk[static_cast<std::size_t>(cy)][static_cast<std::size_t>(gx)] == '#';
}

}  // namespace

RgbaImage ClockIconImage(int size) {
  if (size < kTrayPictureSize) size = kTrayPictureSize;
  constexpr Rgba kGround{0, 0, 255, 255};
  constexpr Rgba kTileLine{0, 0, 160, 255};
  constexpr Rgba kBand{0, 0, 128, 255};
  constexpr Rgba kInk{255, 255, 255, 255};
  const bool small = size < kGrid;
  const int grid = small ? kSmallGrid : kGrid;
  const int digitTop = small ? kSmallDigitTop : kDigitTop;
  const int digitHeight = small ? kSmallDigitHeight : kDigitHeight;

  RgbaImage image;
  image.size = size;
  image.pixels.resize(PixelIndex(0, size, size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int gx = x * grid / size;
      const int gy = y * grid / size;
      Rgba colour = (gx % 4 == 3 || gy % 4 == 3) ? kTileLine : kGround;
      if (gy >= digitTop - 1 && gy <= digitTop + digitHeight) colour = kBand;
      if (small ? SmallClockInk(gx, gy) : ClockInk(gx, gy)) colour = kInk;
      image.pixels[PixelIndex(x, y, size)] = colour;
    }
  }
  return image;
}

}  // namespace stampix
