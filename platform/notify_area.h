#pragma once

#include <array>
#include <cstdint>

#include "core/tracker/window_text.h"

namespace stampix {

inline constexpr std::uint32_t kTrayIconId = 100;
// WM_USER + 100: the message the shell sends to the options window for mouse
// events over the icon.
inline constexpr std::uint32_t kTrayCallbackMessage = 1124;
// NIF_MESSAGE | NIF_ICON | NIF_TIP.
inline constexpr std::uint32_t kTrayFlags = 7;
inline constexpr std::uint32_t kNotifyIconRecordSize = 88;
inline constexpr std::size_t kTrayTipBytes = 64;

// NIM_ADD, NIM_MODIFY, NIM_DELETE.
enum class TrayAction : std::int16_t { kAdd = 0, kModify = 1, kDelete = 2 };

// The pictures a tray call can carry. kNone stands for "no picture given";
// the tray module replaces it by kEnabled.
enum class TrayPicture { kNone, kEnabled, kDisabled, kWindowIcon };

// Opaque handle of a picture the binding owns; 0 names none.
using PictureHandle = std::uint32_t;

// The first, 88-byte version of NOTIFYICONDATAA in portable form. szTip holds
// the tip text in the ANSI code page, one NUL, then spaces to byte 64.
// The binding copies these fields into the platform's own structure (or uses
// them to drive its toolkit's tray icon); the byte image is produced by
// tray/notify_icon_record.h.
struct NotifyIconDataA {
  std::uint32_t cbSize = 0;
  std::uint32_t hWnd = 0;
  std::uint32_t uID = 0;
  std::uint32_t uFlags = 0;
  std::uint32_t uCallbackMessage = 0;
  PictureHandle hIcon = 0;
  std::array<std::uint8_t, kTrayTipBytes> szTip{};

  bool operator==(const NotifyIconDataA&) const = default;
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

  // Shell_NotifyIconA. Returns the shell's success flag, which callers do not
  // act on.
  virtual bool ShellNotifyIcon(TrayAction action, const NotifyIconDataA& data) = 0;

  // The handle the binding uses for one of its pictures (the two tray
  // pictures of tray/tray_pictures.h and the window's own icon). Never asked
  // for kNone.
  virtual PictureHandle PictureHandleOf(TrayPicture picture) = 0;

  // The hook subscription: the watched window and one watched message.
  virtual bool SetHookWindow(WindowHandle window) = 0;
  virtual bool SetHookMessage(std::uint32_t message, bool watched) = 0;
};

}  // namespace stampix
