#include "tray/tray_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace stampix {
namespace {

// Little-endian, low byte first: the bytes 40 and 0 read as 40, and 0 and 1 read as 256.
std::uint32_t Read16(const std::uint8_t* p) { return p[0] | p[1] << 8; }
// Each byte is widened to unsigned before shifting. Left as a promoted int, a top byte of 128 or
// more shifted by 24 would run into the sign bit.
std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The pixel table of both pictures, as letters.
const char* const kEnabledRows[16] = {
    "AATAATAATAATAATA", "AATAATAATAATAATA", "TTTTTTTTTTTTTTTT", "AATAATAATAATAATA",
    "AATAATAATAATAATA", "BBBNBNBNBNNNNNNN", "BBWBWWNBNWWNNNNW", "BWWNBNWNWNNWNNWW",
    "BBWBBWNBNBWBNWNW", "BBWNWNBNWNNWNWWW", "BBWBWWWBNWWNNNNW", "AATAATAATAATAATA",
    "AATAATAATAATAATA", "TTTTTTTTTTTTTTTT", "AATAATAATAATAATA", "AATAATAATAATAATA",
};
// The same drawing in greys: A turns into S, T and B both turn into G, N turns into K, and W
// stays. A change to one table's shape needs the same change here.
const char* const kDisabledRows[16] = {
    "SSGSSGSSGSSGSSGS", "SSGSSGSSGSSGSSGS", "GGGGGGGGGGGGGGGG", "SSGSSGSSGSSGSSGS",
    "SSGSSGSSGSSGSSGS", "GGGKGKGKGKKKKKKK", "GGWGWWKGKWWKKKKW", "GWWKGKWKWKKWKKWW",
    "GGWGGWKGKGWGKWKW", "GGWKWKGKWKKWKWWW", "GGWGWWWGKWWKKKKW", "SSGSSGSSGSSGSSGS",
    "SSGSSGSSGSSGSSGS", "GGGGGGGGGGGGGGGG", "SSGSSGSSGSSGSSGS", "SSGSSGSSGSSGSSGS",
};

// A letter outside the table falls to the default and is read as black, so a typing slip in the
// rows shows up as a colour mismatch, not as an error here.
Rgba ColourOf(char letter) {
  switch (letter) {
    case 'A':
      return {0, 255, 255, 255};
    case 'T':
      return {0, 128, 128, 255};
    case 'B':
      return {0, 0, 255, 255};
    case 'N':
      return {0, 0, 128, 255};
    case 'W':
      return {255, 255, 255, 255};
    case 'S':
      return {192, 192, 192, 255};
    case 'G':
      return {128, 128, 128, 255};
    default:
      return {0, 0, 0, 255};  // K
  }
}

// Decodes a one-image 4-bit .ico, checking its headers on the way.
struct DecodedIcon {
  Rgba pixels[16][16];
};

// The 318 bytes are a 22-byte directory, a 40-byte header, a 64-byte palette, 128 bytes of colour
// indexes and a 64-byte mask; all but the directory make the 296 checked below. The checks are
// EXPECTs, so decoding goes on after a mismatch.
DecodedIcon Decode(const std::array<std::uint8_t, 318>& file) {
  const std::uint8_t* p = file.data();
  EXPECT_EQ(Read16(p), 0u);
  EXPECT_EQ(Read16(p + 2), 1u);
  EXPECT_EQ(Read16(p + 4), 1u);
  EXPECT_EQ(p[6], 16);
  EXPECT_EQ(p[7], 16);
  EXPECT_EQ(p[8], 16);
  EXPECT_EQ(Read16(p + 12), 4u);
  EXPECT_EQ(Read32(p + 14), 296u);
  const std::uint32_t offset = Read32(p + 18);
  EXPECT_EQ(offset, 22u);
  const std::uint8_t* h = p + offset;
  EXPECT_EQ(Read32(h), 40u);
  EXPECT_EQ(Read32(h + 4), 16u);
  // The header's height covers the colour rows and the mask rows together, hence twice 16.
  EXPECT_EQ(Read32(h + 8), 32u);
  EXPECT_EQ(Read16(h + 12), 1u);
  EXPECT_EQ(Read16(h + 14), 4u);
  EXPECT_EQ(Read32(h + 16), 0u);  // uncompressed
  const std::uint8_t* palette = h + 40;
  const std::uint8_t* xorBits = palette + 64;
  const std::uint8_t* andBits = xorBits + 128;
  // A mask bit of 0 means opaque. Sixteen rows of 16 bits, each padded to 4 bytes, make 64 bytes;
  // since all are zero, decoded pixels can be given alpha 255.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(andBits[i], 0) << "mask byte " << i;

  DecodedIcon icon{};
  for (int y = 0; y < 16; ++y) {
    // Sixteen 4-bit pixels fill 8 bytes. The top row is stored last: y = 0 reads from byte 120, y
    // = 15 from byte 0.
    const std::uint8_t* row = xorBits + (15 - y) * 8;  // bottom-up
    for (int x = 0; x < 16; ++x) {
      // The left pixel of a pair sits in the high half of the byte: x = 4 takes the upper four
      // bits of row[2], x = 5 the lower four.
      const int index = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
      const std::uint8_t* q = palette + 4 * index;
      // Palette entries are stored blue, green, red, so the order is turned round here.
      icon.pixels[y][x] = {q[2], q[1], q[0], 255};
    }
  }
  return icon;
}

TEST(TrayPicturesTest, IconFilesAndPixelAccessMatchThePixelTable) {
  struct Case {
    TrayPictureKind kind;
    const char* const* rows;
  };
  const Case cases[] = {{TrayPictureKind::kEnabled, kEnabledRows},
                        {TrayPictureKind::kDisabled, kDisabledRows}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const DecodedIcon icon = Decode(TrayIconFile(c.kind));
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        const Rgba expected = ColourOf(c.rows[y][x]);
        EXPECT_EQ(icon.pixels[y][x], expected);
        EXPECT_EQ(TrayPixel(c.kind, x, y), expected);
      }
    }
  }
}

TEST(TrayPicturesTest, ClockIconHasWhiteDigitsOnABlueGroundAtEverySize) {
  for (int size : {16, 32, 48}) {
    SCOPED_TRACE(size);
    const RgbaImage image = ClockIconImage(size);
    ASSERT_EQ(image.size, size);
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(size * size));
    int white = 0;
    int blueish = 0;
    for (const Rgba& p : image.pixels) {
      EXPECT_EQ(p.a, 255);
      if (p == Rgba{255, 255, 255, 255}) ++white;
      if (p.r == 0 && p.g == 0 && p.b >= 128) ++blueish;
    }
    EXPECT_GT(white, 0);
    // White and pure blue of at least 128 must account for the whole image, so a blended edge
    // pixel fails even though it belongs to neither count.
    EXPECT_EQ(white + blueish, size * size);
    // The corners are ground, the digit band is in the middle.
    EXPECT_NE(image.At(0, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_NE(image.At(size - 1, size - 1), (Rgba{255, 255, 255, 255}));
  }
}

bool IsInk(const RgbaImage& image, int x, int y) {
  return image.At(x, y) == Rgba{255, 255, 255, 255};
}

TEST(TrayPicturesTest, SixteenPixelIconShowsTheDigitsPixelForPixel) {
  // White where the digits are, rows 5 to 9; nothing white elsewhere.
  const char* const kDigitRows[5] = {
      ".#.###...###.#.#", "##...#.#...#.#.#", ".#.###....##.###",
      ".#.#...#...#...#", ".#.###...###...#",
  };
  const RgbaImage image = ClockIconImage(16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      // The range test comes first and short-circuits, so the table is indexed only with y - 5
      // from 0 to 4.
      const bool ink = y >= 5 && y < 10 && kDigitRows[y - 5][x] == '#';
      EXPECT_EQ(IsInk(image, x, y), ink);
    }
  }
}

// Columns that hold ink form one run per character: "1", "2", ":", "3", "4",
// each character apart from the next; the digits are at least five rows tall.
TEST(TrayPicturesTest, ClockIconShowsFiveSeparateCharactersAtEverySize) {
  for (int size : {16, 20, 24, 32, 48, 64}) {
    SCOPED_TRACE(size);
    const RgbaImage image = ClockIconImage(size);
    std::vector<int> runHeights;
    bool inRun = false;
    for (int x = 0; x < size; ++x) {
      // Impossible values that the first ink pixel replaces; a bottom still at -1 marks a column
      // without ink, which closes the current run.
      int top = size, bottom = -1;
      for (int y = 0; y < size; ++y) {
        if (IsInk(image, x, y)) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
      if (bottom < 0) {
        inRun = false;
        continue;
      }
      if (!inRun) runHeights.push_back(0);
      inRun = true;
      // A run's height is that of its tallest column. In the 16-pixel "1", the first column holds
      // one ink pixel and the second holds five, giving 5.
      runHeights.back() = std::max(runHeights.back(), bottom - top + 1);
    }
    ASSERT_EQ(runHeights.size(), 5u);
    // Index 2 is the colon and is left out: at 16 pixels its two dots span only three rows.
    for (std::size_t i : {0u, 1u, 3u, 4u}) EXPECT_GE(runHeights[i], 5) << "character " << i;
  }
}

// Runs of one colour along a row: (colour, length) from the left.
std::vector<std::pair<Rgba, int>> RunsOfRow(const RgbaImage& image, int y) {
  std::vector<std::pair<Rgba, int>> runs;
  for (int x = 0; x < image.size; ++x) {
    if (runs.empty() || !(runs.back().first == image.At(x, y))) {
      runs.push_back({image.At(x, y), 0});
    }
    ++runs.back().second;
  }
  return runs;
}

// Each larger tray picture is drawn for its size: only the picture's own
// colours (nothing smoothed), the ground's lines one pixel wide (a copy
// scaled by two or more would make them wider), every vertical stroke of
// the digits one width that grows with the size (a 16 px picture stretched
// to 22 or 24 would mix widths of one and two), the digits in the middle.
TEST(TrayPicturesTest, LargerTrayPicturesAreDrawnOnTheirOwnGrid) {
  constexpr Rgba kWhite{255, 255, 255, 255};
  for (const TrayPictureKind kind : {TrayPictureKind::kEnabled, TrayPictureKind::kDisabled}) {
    std::vector<Rgba> own;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        if (std::find(own.begin(), own.end(), TrayPixel(kind, x, y)) == own.end()) {
          own.push_back(TrayPixel(kind, x, y));
        }
      }
    }
    for (const int size : {22, 24, 26, 32, 40, 48, 64}) {
      SCOPED_TRACE(std::to_string(size) + (kind == TrayPictureKind::kEnabled ? " on" : " off"));
      const RgbaImage image = TrayPictureAt(kind, size);
      ASSERT_EQ(image.size, size);
      for (const Rgba& p : image.pixels) {
        ASSERT_NE(std::find(own.begin(), own.end(), p), own.end());
      }
      // Row 0 is ground: lines of one pixel between wider cells.
      const auto ground = RunsOfRow(image, 0);
      ASSERT_GE(ground.size(), 4u);
      for (std::size_t i = 1; i < ground.size(); i += 2) EXPECT_EQ(ground[i].second, 1);

      // Every white run is an upright stroke or a whole segment across.
      std::vector<int> widths;
      int inkTop = size, inkBottom = -1;
      for (int y = 0; y < size; ++y) {
        for (const auto& [colour, length] : RunsOfRow(image, y)) {
          if (!(colour == kWhite)) continue;
          inkTop = std::min(inkTop, y);
          inkBottom = y;
          if (std::find(widths.begin(), widths.end(), length) == widths.end()) {
            widths.push_back(length);
          }
        }
      }
      std::sort(widths.begin(), widths.end());
      ASSERT_EQ(widths.size(), 2u) << ::testing::PrintToString(widths);
      EXPECT_GE(widths[0], std::max(1, size / 24));
      EXPECT_GT(widths[1], 2 * widths[0]);
      // Digits of at least seven rows, in the middle.
      EXPECT_GE(inkBottom - inkTop + 1, 7);
      EXPECT_LE(std::abs((size - 1 - inkBottom) - inkTop), 1);
    }
  }
}

TEST(TrayPicturesTest, SixteenPixelsAndSlotsTooSmallForAGridShowTheSixteenPixelPicture) {
  for (const int size : {10, 16, 17, 20, 21}) {
    SCOPED_TRACE(size);
    const RgbaImage image = TrayPictureAt(TrayPictureKind::kDisabled, size);
    const int side = std::max(size, 16);
    ASSERT_EQ(image.size, side);
    const int offset = (side - 16) / 2;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const bool inside = x >= offset && x < offset + 16 && y >= offset && y < offset + 16;
        const Rgba expected = inside ? TrayPixel(TrayPictureKind::kDisabled, x - offset, y - offset)
                                     : Rgba{0, 0, 0, 0};
        ASSERT_EQ(image.At(x, y), expected) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace stampix
