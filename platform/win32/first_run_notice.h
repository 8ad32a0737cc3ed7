#pragma once

#include <string>
#include <string_view>

#include "platform/win32/shell_notify_area.h"

namespace stampix::win32 {

inline constexpr std::u16string_view kFirstRunTitle = u"Stampix";
inline constexpr std::u16string_view kFirstRunText =
    u"Stampix is running \u2014 click the clock to switch it off, double click for options";

// Whether nothing of this user is stored under HKEY_CURRENT_USER\`keyPath`
// yet: the first run. A key that exists but cannot be read is no first run.
bool NothingStoredYet(std::wstring_view keyPath);

// Tells a new user where Stampix went (new icons hide in the overflow): a
// notification from the tray icon, shown once the icon is there.
bool ShowFirstRunNotice(ShellNotifyArea& area);

}  // namespace stampix::win32
