/*
 * Encodes square RGBA pictures as an icon file in memory: a 6-byte header, one 16-byte directory
 * entry per image, then the image blocks. WriteIcoFile reserves the directory first and appends
 * each block from ImageData, so an entry's offset is the file's length just before the append.
 * ImageData turns pixels into indices of the palette from PaletteFor and adds a one-bit
 * transparency mask. Put16 and Put32 write little-endian into bytes that must already exist.
 */
#include "platform/win32/icon_files/ico_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace stampix::win32 {
namespace {

int Distance(const Rgba& a, const Rgba& b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// The strict comparison keeps the lowest index on a tie. An exact match has distance 0 and cannot
// be displaced.
std::uint8_t Nearest(const std::vector<Rgba>& palette, const Rgba& colour) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < palette.size(); ++i) {
    if (Distance(palette[i], colour) < Distance(palette[best], colour)) best = i;
  }
  return static_cast<std::uint8_t>(best);
}

std::vector<Rgba> PaletteFor(const IcoImage& entry) {
  if (entry.bitsPerPixel == 4) return {kStandardPalette.begin(), kStandardPalette.end()};
  std::vector<Rgba> palette;
  for (Rgba colour : entry.image->pixels) {
    // Alpha goes into the mask, so pixels that differ only in alpha share one palette entry.
    colour.a = 255;
    if (std::find(palette.begin(), palette.end(), colour) == palette.end()) {
      // The 257th distinct colour would not fit an 8-bit index, so the image falls back to the
      // standard colours.
      if (palette.size() == 256) return {kStandardPalette.begin(), kStandardPalette.end()};
      palette.push_back(colour);
    }
  }
  return palette;
}

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Rows of a DIB are padded to four bytes.
std::size_t RowBytes(int width, int bitsPerPixel) {
  const auto bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel);
  // A 48-pixel row takes 192 bits or 24 bytes at 4 bits per pixel; its mask row has 48 bits and is
  // padded from 6 to 8 bytes.
  return (bits + 31) / 32 * 4;
}

// BITMAPINFOHEADER, palette, colour bits and mask of one image.
std::vector<std::uint8_t> ImageData(const IcoImage& entry) {
  const RgbaImage& image = *entry.image;
  const int size = image.size;
  const int bpp = entry.bitsPerPixel;
  const std::size_t paletteEntries = std::size_t{1} << bpp;
  const std::vector<Rgba> palette = PaletteFor(entry);
  const std::size_t colourRow = RowBytes(size, bpp);
  const std::size_t maskRow = RowBytes(size, 1);
  // Space is kept for the full palette, 16 or 256 entries, even when fewer colours are used; the
  // unused ones stay zero. At 4 bits the pixels start at 40 + 64 = 104.
  const std::size_t header = 40 + 4 * paletteEntries;
  std::vector<std::uint8_t> data(header + (colourRow + maskRow) * static_cast<std::size_t>(size));

  Put32(data, 0, 40);
  Put32(data, 4, static_cast<std::uint32_t>(size));
  // The height counts the colour and the mask halves.
  Put32(data, 8, static_cast<std::uint32_t>(2 * size));
  Put16(data, 12, 1);
  Put16(data, 14, static_cast<std::uint32_t>(bpp));
  Put32(data, 20, static_cast<std::uint32_t>(data.size() - header));
  for (std::size_t i = 0; i < palette.size(); ++i) {
    data[40 + 4 * i] = palette[i].b;
    data[40 + 4 * i + 1] = palette[i].g;
    data[40 + 4 * i + 2] = palette[i].r;
  }

  const std::size_t colourStart = header;
  const std::size_t maskStart = header + colourRow * static_cast<std::size_t>(size);
  for (int y = 0; y < size; ++y) {
    // Bottom row first.
    const auto row = static_cast<std::size_t>(size - 1 - y);
    for (int x = 0; x < size; ++x) {
      const Rgba colour = image.At(x, y);
      const std::uint8_t index = Nearest(palette, colour);
      const auto column = static_cast<std::size_t>(x);
      if (bpp == 8) {
        data[colourStart + row * colourRow + column] = index;
      } else {
        std::uint8_t& byte = data[colourStart + row * colourRow + column / 2];
        // Two pixels share a byte, the left one in the high half. The OR relies on the buffer
        // starting out zeroed.
        byte = static_cast<std::uint8_t>(byte | (column % 2 == 0 ? index << 4 : index));
      }
      // A set mask bit means transparent; the leftmost pixel of each eight is the top bit.
      if (colour.a < 128) {
        data[maskStart + row * maskRow + column / 8] |=
            static_cast<std::uint8_t>(0x80u >> (column % 8));
      }
    }
  }
  return data;
}

}  // namespace

std::vector<std::uint8_t> WriteIcoFile(std::span<const IcoImage> images) {
  const std::size_t directory = 6 + 16 * images.size();
  std::vector<std::uint8_t> file(directory);
  Put16(file, 2, 1);  // type: icon
  Put16(file, 4, static_cast<std::uint32_t>(images.size()));
  for (std::size_t i = 0; i < images.size(); ++i) {
    const IcoImage& entry = images[i];
    const std::vector<std::uint8_t> data = ImageData(entry);
    const std::size_t at = 6 + 16 * i;
    // Width and height 256 are written as 0; the colour count is 0 from 8 bits up.
    file[at] = static_cast<std::uint8_t>(entry.image->size % 256);
    file[at + 1] = static_cast<std::uint8_t>(entry.image->size % 256);
    file[at + 2] = entry.bitsPerPixel == 4 ? 16 : 0;
    Put16(file, at + 4, 1);
    Put16(file, at + 6, static_cast<std::uint32_t>(entry.bitsPerPixel));
    Put32(file, at + 8, static_cast<std::uint32_t>(data.size()));
    // Must run before the insert below: the current length is where this image will start. With
    // six images the first offset is 6 + 96 = 102.
    Put32(file, at + 12, static_cast<std::uint32_t>(file.size()));
    file.insert(file.end(), data.begin(), data.end());
  }
  return file;
}

}  // namespace stampix::win32
