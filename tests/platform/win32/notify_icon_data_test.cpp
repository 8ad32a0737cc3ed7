/*
 * Pins down two forms built from one TrayIconRecord: an 88-byte ANSI record, checked byte by byte
 * after serialising, and the full wide NOTIFYICONDATAW with a GUID. Both must carry the same id,
 * 100, and the same callback message, 1124. The GUID is derived from the program's path and has to
 * reach both the icon's data and a notification's. The last test goes the other way, from a
 * callback's lParam to a click and an icon id.
 */
#include "platform/win32/notify_icon_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace stampix::win32 {
namespace {

using Bytes = std::array<std::uint8_t, kNotifyIconRecordSize>;

// Widens each byte to unsigned before its shift, so a top byte of 0x80 or more cannot run into an
// int's sign bit. Bytes 78 56 34 12 give 0x12345678. The index is not checked: offset + 3 must lie
// inside the record.
std::uint32_t ReadLittleEndian(const Bytes& bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) |
         static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// Only the tip varies. The window's four bytes all differ, so a swapped byte order would show.
TrayIconRecord Icon(std::u16string tip) {
  return TrayIconRecord{
      .window = 0x12345678, .picture = TrayPicture::kEnabled, .tip = std::move(tip)};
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
    // 7 is NIF_MESSAGE, NIF_ICON and NIF_TIP together (1 + 2 + 4); the message checked next is
    // WM_USER + 100.
    EXPECT_EQ(ReadLittleEndian(bytes, 12), 7u);
    EXPECT_EQ(ReadLittleEndian(bytes, 16), 1124u);
    EXPECT_EQ(ReadLittleEndian(bytes, 20), 0xCAFEu);

    const std::size_t length = std::strlen(tip);
    // A reader that stops at the NUL sees exactly the tip.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[24])), tip);
    EXPECT_EQ(bytes[24 + length], 0);
    // The rest of the field is spaces, not zeros. With the nine characters of "Q Stampix" the NUL
    // is byte 33 and the blanks run from 34 to 87.
    for (std::size_t i = 24 + length + 1; i < 88; ++i) {
      EXPECT_EQ(bytes[i], ' ') << "byte " << i;
    }
  }
}

// The tip field holds 64 characters, so of 80 only 63 are kept and the last place is the NUL.
TEST(NotifyIconDataTest, ATipTooLongOrOutsideAsciiStaysInsideItsField) {
  const NotifyIconDataA longTip = BuildNotifyIconData(Icon(std::u16string(80, u'x')), 1);
  EXPECT_EQ(longTip.szTip[62], 'x');
  EXPECT_EQ(longTip.szTip[63], 0);

  // Even U+00E9, which many ANSI code pages contain, becomes a question mark: the result must not
  // depend on the machine's code page.
  const NotifyIconDataA wide = BuildNotifyIconData(Icon(u"Q \u00E9\u4E2D"), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(wide.szTip.data())), "Q ??");
}

}  // namespace
}  // namespace stampix::win32

namespace stampix::win32 {
namespace {

std::string GuidText(const GUID& guid) {
  char text[40];
  std::snprintf(text, sizeof(text), "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                guid.Data4[6], guid.Data4[7]);
  return text;
}

constexpr std::wstring_view kInstalled = L"C:\\Program Files\\Stampix\\stampix.exe";

TEST(NotifyIconVersion4Test, GuidIsANameBasedUuidOfThePathWithoutCase) {
  // Worked out apart from this code: SHA-1 over our namespace and the
  // upper-cased path in UTF-16LE, version and variant bits set.
  EXPECT_EQ(GuidText(TrayIconGuid(kInstalled)), "953cdf67-6ebc-5771-a7b9-1cc88a3e6b70");
  EXPECT_EQ(GuidText(TrayIconGuid(L"c:\\program files\\STAMPIX\\Stampix.EXE")),
            GuidText(TrayIconGuid(kInstalled)));
  // Another folder or another file name gives another GUID, so two copies of the program do not
  // share one icon identity.
  EXPECT_NE(GuidText(TrayIconGuid(L"D:\\Tools\\stampix.exe")), GuidText(TrayIconGuid(kInstalled)));
  EXPECT_NE(GuidText(TrayIconGuid(L"C:\\Program Files\\Stampix\\stampix2.exe")),
            GuidText(TrayIconGuid(kInstalled)));
}

TEST(NotifyIconVersion4Test, RecordIsTheFullWideOneWithEveryField) {
  const HICON picture = reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0xCAFE));
  const GUID guid = TrayIconGuid(kInstalled);
  const NOTIFYICONDATAW data = BuildNotifyIconDataW(Icon(u"Q Stampix - Disable"), picture, guid);
  EXPECT_EQ(data.cbSize, sizeof(NOTIFYICONDATAW));
  EXPECT_GT(sizeof(NOTIFYICONDATAW), NOTIFYICONDATAW_V3_SIZE);  // the one that carries a GUID
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data.hWnd), 0x12345678u);
  EXPECT_EQ(data.uID, 100u);
  // NIF_SHOWTIP is needed because an icon with version 4 behaviour otherwise gets no standard
  // tooltip.
  EXPECT_EQ(data.uFlags,
            static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_GUID | NIF_SHOWTIP));
  EXPECT_EQ(data.uCallbackMessage, 1124u);
  EXPECT_EQ(data.hIcon, picture);
  EXPECT_EQ(std::wstring(data.szTip), L"Q Stampix - Disable");
  EXPECT_EQ(data.uVersion, static_cast<UINT>(NOTIFYICON_VERSION_4));
  EXPECT_TRUE(::IsEqualGUID(data.guidItem, guid));
}

TEST(NotifyIconVersion4Test, ALongTipKeepsItsStartAndItsTerminator) {
  const std::u16string tip(300, u'x');
  const NOTIFYICONDATAW data = BuildNotifyIconDataW(Icon(tip), nullptr, GUID{});
  // Reading szTip as a C string stops only at a NUL, so the equal length also proves that the
  // terminator sits in the array's last place.
  EXPECT_EQ(std::wstring(data.szTip), std::wstring(std::size(data.szTip) - 1, L'x'));
}

TEST(NotifyIconVersion4Test, NotificationIsQuietInformationFromTheSameIcon) {
  const GUID guid = TrayIconGuid(kInstalled);
  const NOTIFYICONDATAW data = BuildNotificationData(Icon(u"Q Stampix"), guid, u"Stampix", u"Hi");
  EXPECT_EQ(data.cbSize, sizeof(NOTIFYICONDATAW));
  // With NIF_TIP, NIF_ICON and NIF_MESSAGE left out, the shell keeps those parts of the icon as
  // they are.
  EXPECT_EQ(data.uFlags, static_cast<UINT>(NIF_INFO | NIF_GUID));
  EXPECT_EQ(data.dwInfoFlags, static_cast<DWORD>(NIIF_INFO | NIIF_RESPECT_QUIET_TIME));
  EXPECT_EQ(std::wstring(data.szInfoTitle), L"Stampix");
  EXPECT_EQ(std::wstring(data.szInfo), L"Hi");
  EXPECT_EQ(data.uID, 100u);
  EXPECT_TRUE(::IsEqualGUID(data.guidItem, guid));
}

TEST(NotifyIconVersion4Test, CallbacksBecomeTheClicksTheCommandsKnow) {
  struct Case {
    UINT event;
    std::optional<TrayClick> click;
  };
  const Case cases[] = {
      {WM_LBUTTONDOWN, TrayClick::kLeftPress},
      {WM_LBUTTONUP, TrayClick::kLeftRelease},
      {WM_LBUTTONDBLCLK, TrayClick::kLeftDoubleClick},
      {NIN_KEYSELECT, TrayClick::kLeftPress},
      {WM_CONTEXTMENU, TrayClick::kRightPress},
      // Each follows or comes with one of the above: acting on it too would
      // act twice.
      {WM_RBUTTONDOWN, std::nullopt},
      {WM_RBUTTONUP, std::nullopt},
      {NIN_SELECT, std::nullopt},
      {WM_MOUSEMOVE, std::nullopt},
      {NIN_POPUPOPEN, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // Version 4 packs the event into the low word of lParam and the icon's id into the high word.
    const auto callback = TranslateVersion4Callback(MAKELPARAM(c.event, 100));
    ASSERT_EQ(callback.has_value(), c.click.has_value());
    if (!callback) continue;
    EXPECT_EQ(callback->click, *c.click);
    EXPECT_EQ(callback->id, 100u);
  }
  // A second id shows that it is read from the high word and is not a constant.
  EXPECT_EQ(TranslateVersion4Callback(MAKELPARAM(WM_LBUTTONDOWN, 7))->id, 7u);
}

}  // namespace
}  // namespace stampix::win32
