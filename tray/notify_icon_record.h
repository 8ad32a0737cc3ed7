#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/notify_area.h"

namespace stampix {

inline constexpr std::u16string_view kTipStampingOn = u"Q Stampix";
inline constexpr std::u16string_view kTipStampingOff = u"Q Stampix - Disable";

// The record every tray call sends: size 88, identifier 100, flags 7,
// callback 1124, the given window and picture, and the tip for the timer's
// state (on: "Q Stampix", off: "Q Stampix - Disable").
NotifyIconDataA BuildNotifyIconData(WindowHandle form, PictureHandle icon, bool timerEnabled);

// The tip text as a reader stops at its NUL.
std::u16string_view TipText(bool timerEnabled);

// The record's 88-byte little-endian image, as Shell_NotifyIconA reads it.
std::array<std::uint8_t, kNotifyIconRecordSize> SerializeNotifyIconData(
    const NotifyIconDataA& data);

}  // namespace stampix
