/*
 * Writes icon files in memory and reads them back in two ways: with a small decoder that follows
 * the file's offsets down to single pixels, and by handing the bytes to IconFromIcoFile. The
 * decoder shares no code with the writer, so a layout error in the writer cannot cancel itself
 * out. The tray pictures pass through the system check only, whole and cut short.
 */
#include "platform/win32/icon_files/ico_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win32/shell_notify_area.h"
#include "platform/win32/windows_api.h"
#include "tray/tray_pictures.h"

namespace stampix::win32 {
namespace {

// Copies the bytes because a field may lie at an unaligned offset; the result is right on a
// little-endian machine, as the file stores its numbers that way.
std::uint32_t Read32(const std::vector<std::uint8_t>& file, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, file.data() + at, sizeof(value));
  return value;
}

std::uint16_t Read16(const std::vector<std::uint8_t>& file, std::size_t at) {
  return static_cast<std::uint16_t>(file[at] | file[at + 1] << 8);
}

// The colour of (x, y) in image `index` of an icon file, decoded back from
// its palette and bits.
Rgba DecodedPixel(const std::vector<std::uint8_t>& file, int index, int x, int y) {
  // The directory follows a 6-byte header in 16-byte entries, so the entry of image 2 starts at
  // 38.
  const std::size_t entry = 6 + 16 * static_cast<std::size_t>(index);
  const std::size_t image = Read32(file, entry + 12);
  // The width is a single byte, in which 0 stands for 256.
  const int size = file[entry] == 0 ? 256 : file[entry];
  const int bpp = Read16(file, image + 14);
  const std::size_t palette = image + 40;
  // The palette has 4 bytes for each possible colour: 64 bytes at 4 bits per pixel, 1024 at 8.
  const std::size_t bits = palette + 4 * (std::size_t{1} << bpp);
  // Rows are padded to whole 32-bit units: 16 pixels of 4 bits make 64 bits and 8 bytes, 48 such
  // pixels make 24 bytes.
  const std::size_t row = static_cast<std::size_t>((size * bpp + 31) / 32 * 4);
  // Rows are stored bottom up, so y = 0 is the last one.
  const std::size_t at = bits + row * static_cast<std::size_t>(size - 1 - y);
  int colour = 0;
  if (bpp == 8) {
    colour = file[at + static_cast<std::size_t>(x)];
  } else {
    const std::uint8_t byte = file[at + static_cast<std::size_t>(x / 2)];
    // Two pixels share a byte, the left one in the high half.
    colour = x % 2 == 0 ? byte >> 4 : byte & 0x0F;
  }
  const std::size_t p = palette + 4 * static_cast<std::size_t>(colour);
  // Palette entries run blue, green, red. Alpha is fixed at 255, so the exact comparison for 8-bit
  // images holds only for opaque pictures.
  return Rgba{file[p + 2], file[p + 1], file[p], 255};
}

TEST(IcoWriter, WindowIconHoldsSixImagesWithThePictureInThem) {
  const RgbaImage i16 = ClockIconImage(16), i32 = ClockIconImage(32), i48 = ClockIconImage(48);
  // The order matters: image i of the file is compared with element i here.
  const IcoImage images[] = {{&i16, 4}, {&i32, 4}, {&i48, 4}, {&i16, 8}, {&i32, 8}, {&i48, 8}};
  const std::vector<std::uint8_t> file = WriteIcoFile(images);

  ASSERT_GE(file.size(), 6u + 6 * 16);
  EXPECT_EQ(Read16(file, 2), 1);  // an icon
  ASSERT_EQ(Read16(file, 4), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const IcoImage& expected = images[i];
    const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
    EXPECT_EQ(file[entry], expected.image->size);
    EXPECT_EQ(Read16(file, entry + 6), expected.bitsPerPixel);
    const std::uint32_t size = Read32(file, entry + 8);
    const std::uint32_t offset = Read32(file, entry + 12);
    ASSERT_LE(std::size_t{offset} + size, file.size());
    // Colour and mask halves.
    EXPECT_EQ(Read32(file, offset + 8), 2u * static_cast<std::uint32_t>(expected.image->size));
    for (int y = 0; y < expected.image->size; ++y) {
      for (int x = 0; x < expected.image->size; ++x) {
        const Rgba want = expected.image->At(x, y);
        const Rgba got = DecodedPixel(file, i, x, y);
        if (expected.bitsPerPixel == 8) {
          ASSERT_EQ(got, want) << "at " << x << "," << y;
        } else {
          // 16 colours: the nearest standard colour, here never far off.
          ASSERT_LE(std::abs(got.b - want.b) + std::abs(got.g - want.g) + std::abs(got.r - want.r),
                    64)
              << "at " << x << "," << y;
        }
      }
    }
  }
}

TEST(IcoWriter, TheSystemTakesEveryImage) {
  const RgbaImage i16 = ClockIconImage(16), i48 = ClockIconImage(48);
  for (const IcoImage image : {IcoImage{&i16, 4}, IcoImage{&i48, 8}}) {
    SCOPED_TRACE(image.image->size);
    const IcoImage one[] = {image};
    const std::vector<std::uint8_t> file = WriteIcoFile(one);
    EXPECT_NE(IconFromIcoFile(file.data(), file.size(), image.image->size), nullptr);
  }
}

TEST(IconFromIcoFile, TakesTheTrayPicturesAndRefusesTruncatedFiles) {
  for (const TrayPictureKind kind : {TrayPictureKind::kEnabled, TrayPictureKind::kDisabled}) {
    const auto file = TrayIconFile(kind);
    EXPECT_NE(IconFromIcoFile(file.data(), file.size(), kTrayPictureSize), nullptr);
    // The buffer stays whole and only the stated length shrinks. Ten bytes end inside the first
    // directory entry, which starts at offset 6.
    EXPECT_EQ(IconFromIcoFile(file.data(), 100, kTrayPictureSize), nullptr);
    EXPECT_EQ(IconFromIcoFile(file.data(), 10, kTrayPictureSize), nullptr);
  }
}

}  // namespace
}  // namespace stampix::win32
