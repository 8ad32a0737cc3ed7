#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/notify_area.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {

// The program's one icon, as the shell knows it.
inline constexpr std::uint32_t kTrayIconId = 100;
// WM_USER + 100: the message the shell sends to the options window for
// events over the icon.
inline constexpr std::uint32_t kTrayCallbackMessage = WM_USER + 100;

// NIF_MESSAGE | NIF_ICON | NIF_TIP: every call sends all three.
inline constexpr std::uint32_t kTrayFlags = 7;
inline constexpr std::uint32_t kNotifyIconRecordSize = 88;
inline constexpr std::size_t kTrayTipBytes = 64;

// The first, 88-byte version of NOTIFYICONDATAA with 32-bit handles: the
// byte image of the portable record that older shells took. szTip holds the
// tip in the ANSI code page, one NUL, then spaces to byte 64.
struct NotifyIconDataA {
  std::uint32_t cbSize = 0;
  std::uint32_t hWnd = 0;
  std::uint32_t uID = 0;
  std::uint32_t uFlags = 0;
  std::uint32_t uCallbackMessage = 0;
  std::uint32_t hIcon = 0;
  std::array<std::uint8_t, kTrayTipBytes> szTip{};

  bool operator==(const NotifyIconDataA&) const = default;
};

// The record for `icon`, showing the picture whose handle is `iconHandle`.
NotifyIconDataA BuildNotifyIconData(const TrayIconRecord& icon, std::uint32_t iconHandle);

// The record's 88-byte little-endian image, as a 32-bit Shell_NotifyIconA
// reads it.
std::array<std::uint8_t, kNotifyIconRecordSize> SerializeNotifyIconData(
    const NotifyIconDataA& data);

// The wide, full-size record that ShellNotifyArea sends, with
// NOTIFYICON_VERSION_4.

// NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_GUID | NIF_SHOWTIP: version 4 shows
// the standard tip only when asked.
inline constexpr UINT kTrayFlagsVersion4 =
    NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_GUID | NIF_SHOWTIP;

// The shell keeps an icon's place and visibility by this identifier, bound
// to the exe's path: a name-based (version 5) UUID of the path, compared
// without case, so each install gets its own and keeps it across starts.
GUID TrayIconGuid(std::wstring_view exePath);

// The record for `icon` in its version 4 form, every field of the
// NOTIFYICONDATAW filled; a tip longer than the field keeps its start.
NOTIFYICONDATAW BuildNotifyIconDataW(const TrayIconRecord& icon, HICON picture, const GUID& guid);

// A notification shown from the icon: the record of identity plus NIF_INFO,
// as quiet-time-respecting information.
NOTIFYICONDATAW BuildNotificationData(const TrayIconRecord& icon, const GUID& guid,
                                      std::u16string_view title, std::u16string_view text);

// A callback of the icon `id`: the click it stands for.
struct TrayCallback {
  std::uint32_t id = 0;
  TrayClick click = TrayClick::kLeftRelease;
};

// What a version 4 callback (lParam: the event in its low word, the icon's
// identifier in its high word) means to the program. The shell's
// WM_CONTEXTMENU (mouse or keyboard) is the right press that opens the menu,
// NIN_KEYSELECT is the keyboard's left press; the raw right press and
// NIN_SELECT, which follow or precede those, mean nothing, so nothing
// happens twice.
std::optional<TrayCallback> TranslateVersion4Callback(LPARAM lParam);

// What a first-version callback's mouse message (its lParam) means; nullopt
// for one that is no click of ours.
std::optional<TrayClick> ClickOfMouseMessage(UINT message);

}  // namespace stampix::win32
