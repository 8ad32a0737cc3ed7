#pragma once

#include <cstdint>
#include <string>

#include "core/tracker/window_text.h"

namespace stampix {

inline constexpr std::uint32_t kTrayIconId = 100;
// WM_USER + 100: the message the shell sends to the options window for mouse
// events over the icon.
inline constexpr std::uint32_t kTrayCallbackMessage = 1124;

// NIM_ADD, NIM_MODIFY, NIM_DELETE.
enum class TrayAction : std::int16_t { kAdd = 0, kModify = 1, kDelete = 2 };

// The pictures a tray call can carry. kNone stands for "no picture given";
// the tray module replaces it by kEnabled, so a binding never sees it.
enum class TrayPicture { kNone, kEnabled, kDisabled, kWindowIcon };

// What every tray call sends, whatever the action: the program's one icon,
// the window its callbacks go to, its picture and its tip.
struct TrayIconRecord {
  WindowHandle window = 0;  // the options window
  std::uint32_t id = kTrayIconId;
  std::uint32_t callbackMessage = kTrayCallbackMessage;
  TrayPicture picture = TrayPicture::kEnabled;
  std::u16string tip;  // exactly the text to show, no terminator or padding

  bool operator==(const TrayIconRecord&) const = default;
};

// The notification area and the message hook that delivers the icon's
// callback message. Implemented by each front end; no call throws.
//
// Binding contract: once SetHookWindow and SetHookMessage(1124, true) have
// been called, every callback of the icon (identifier, mouse message) must be
// delivered to Form1::Msghook1_Message(1124, identifier, mouseMessage, result)
// on the UI thread. A toolkit without native tray messages maps its own
// events to the Win32 mouse messages: left press 513, left release 514, left
// double click 515 (preceded by 513, 514 and followed by 514), right press 516.
class NotifyArea {
 public:
  virtual ~NotifyArea() = default;

  // Shell_NotifyIcon: adds, changes or removes the icon `icon.id`. Returns
  // the shell's success flag, which callers do not act on.
  virtual bool ShellNotifyIcon(TrayAction action, const TrayIconRecord& icon) = 0;

  // The hook subscription: the watched window and one watched message.
  virtual bool SetHookWindow(WindowHandle window) = 0;
  virtual bool SetHookMessage(std::uint32_t message, bool watched) = 0;
};

}  // namespace stampix
