#pragma once

#include <cstdint>
#include <vector>

#include "platform/notify_area.h"
#include "platform/win32/native_handles.h"

namespace stampix::win32 {

// HICON from the bytes of an .ico file holding one image; null if the bytes
// are not one.
UniqueIcon IconFromIcoFile(const std::uint8_t* file, std::size_t size, int pixels);

// The notification area through Shell_NotifyIconA with the first version of
// its record (built from the portable one by notify_icon_data.h), and the hook as a list of watched
// messages that the window procedure asks about.
class ShellNotifyArea final : public NotifyArea {
 public:
  ShellNotifyArea();

  // The options window's own small icon, not owned.
  void SetWindowIcon(HICON icon) { windowIcon_ = icon; }

  bool ShellNotifyIcon(TrayAction action, const TrayIconRecord& icon) override;
  bool SetHookWindow(WindowHandle window) override;
  bool SetHookMessage(std::uint32_t message, bool watched) override;

  // Whether a message that reached `window` goes to Msghook1_Message.
  bool Watches(HWND window, UINT message) const;

 private:
  HICON IconOf(TrayPicture picture) const;

  HICON windowIcon_ = nullptr;
  UniqueIcon enabled_;
  UniqueIcon disabled_;
  WindowHandle hookWindow_ = 0;
  std::vector<std::uint32_t> watched_;
};

}  // namespace stampix::win32
