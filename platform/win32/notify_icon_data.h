#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/notify_area.h"

namespace stampix::win32 {

// NIF_MESSAGE | NIF_ICON | NIF_TIP: every call sends all three.
inline constexpr std::uint32_t kTrayFlags = 7;
inline constexpr std::uint32_t kNotifyIconRecordSize = 88;
inline constexpr std::size_t kTrayTipBytes = 64;

// The first, 88-byte version of NOTIFYICONDATAA with 32-bit handles. szTip
// holds the tip in the ANSI code page, one NUL, then spaces to byte 64.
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

}  // namespace stampix::win32
