/*
 * Builds the tray icon record from a TrayIconRecord and compares its serialized bytes with fixed
 * offsets and numbers. Literals are used for the expected values so that a changed constant or
 * field order shows up here. The tip gets the closest look, since it has to fit a field of fixed
 * size.
 */
#include "platform/win32/notify_icon_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace stampix::win32 {
namespace {

using Bytes = std::array<std::uint8_t, kNotifyIconRecordSize>;

// Each byte is widened before shifting; otherwise it would be promoted to a signed int, and a high
// byte shifted by 24 could overflow it.
std::uint32_t ReadLittleEndian(const Bytes& bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) |
         static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

TrayIconRecord Icon(std::u16string tip) {
  return TrayIconRecord{.window = 0x12345678,
                        .id = kTrayIconId,
                        .callbackMessage = kTrayCallbackMessage,
                        .picture = TrayPicture::kEnabled,
                        .tip = std::move(tip)};
}

TEST(NotifyIconDataTest, BytesAreTheFirstRecordVersionFieldByField) {
  for (const char* tip : {"Q Stampix", "Q Stampix - Disable"}) {
    SCOPED_TRACE(tip);
    const Bytes bytes = SerializeNotifyIconData(
        BuildNotifyIconData(Icon(std::u16string(tip, tip + std::strlen(tip))), 0xCAFE));
    EXPECT_EQ(ReadLittleEndian(bytes, 0), 88u);
    EXPECT_EQ(bytes[4], 0x78);  // little-endian hWnd
    EXPECT_EQ(ReadLittleEndian(bytes, 4), 0x12345678u);
    EXPECT_EQ(ReadLittleEndian(bytes, 8), 100u);
    EXPECT_EQ(ReadLittleEndian(bytes, 12), 7u);
    EXPECT_EQ(ReadLittleEndian(bytes, 16), 1124u);
    EXPECT_EQ(ReadLittleEndian(bytes, 20), 0xCAFEu);

    const std::size_t length = std::strlen(tip);
    // A reader that stops at the NUL sees exactly the tip.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[24])), tip);
    EXPECT_EQ(bytes[24 + length], 0);
    // The tip field runs from byte 24 to 87 and is filled with blanks after the NUL. "Q Stampix"
    // has 9 characters, so its NUL is byte 33 and the blanks start at 34.
    for (std::size_t i = 24 + length + 1; i < 88; ++i) {
      EXPECT_EQ(bytes[i], ' ') << "byte " << i;
    }
  }
}

TEST(NotifyIconDataTest, ATipTooLongOrOutsideAsciiStaysInsideItsField) {
  // Of the 80 characters 63 are kept, leaving the last of the 64 places for the NUL.
  const NotifyIconDataA longTip = BuildNotifyIconData(Icon(std::u16string(80, u'x')), 1);
  EXPECT_EQ(longTip.szTip[62], 'x');
  EXPECT_EQ(longTip.szTip[63], 0);

  // Each character outside ASCII becomes one question mark, including the é that a Western code
  // page could hold.
  const NotifyIconDataA wide = BuildNotifyIconData(Icon(u"Q \u00E9\u4E2D"), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(wide.szTip.data())), "Q ??");
}

}  // namespace
}  // namespace stampix::win32
