#pragma once

#include <string_view>

#include "platform/notify_area.h"

namespace stampix {

inline constexpr std::u16string_view kTipStampingOn = u"Q Stampix";
inline constexpr std::u16string_view kTipStampingOff = u"Q Stampix - Disable";

// The record every tray call sends: the given window and picture, and the
// tip for the timer's state (on: "Q Stampix", off: "Q Stampix - Disable").
TrayIconRecord BuildTrayIconRecord(WindowHandle form, TrayPicture picture, bool timerEnabled);

std::u16string_view TipText(bool timerEnabled);

}  // namespace stampix
