#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/notify_area.h"
#include "platform/win32/native_handles.h"
#include "platform/win32/notify_icon_data.h"
#include "tray/tray_pictures.h"

namespace stampix::win32 {

// HICON from the bytes of an .ico file holding one image; null if the bytes
// are not one.
UniqueIcon IconFromIcoFile(const std::uint8_t* file, std::size_t size, int pixels);

// HICON of an RGBA picture, through a 32-bit DIB with its alpha; null if the
// system refuses one.
UniqueIcon IconFromRgba(const RgbaImage& image);

// The shell's small-icon size in pixels at the system DPI, which is what the
// notification area draws at.
int SmallIconPixels();

// The delay before the next try of an add the shell refused: 1 s, then
// doubled after each refusal, at most 30 s.
std::chrono::milliseconds NextAddRetryDelay(std::optional<std::chrono::milliseconds> last);

// The notification area through Shell_NotifyIconW with the version 4 record
// (built from the portable one by notify_icon_data.h), and the hook as the
// watched window and switch that the window procedure asks about.
//
// An add the shell refuses (Explorer still starting at login, or restarting)
// is kept and tried again on a timer of the hook window until it succeeds;
// changes made meanwhile go into the kept record, and a notification waits
// for the icon.
class ShellNotifyArea final : public NotifyArea {
 public:
  // The timer of the hook window whose WM_TIMER goes to RetryAdd.
  static constexpr UINT_PTR kAddRetryTimer = 0x5E1;

  // `exePath` keys the icon's GUID. `refuseFirstAdds` is a fault seam for
  // tests: that many adds count as refused by the shell; 0 in use.
  explicit ShellNotifyArea(std::wstring exePath, int refuseFirstAdds = 0);

  // The options window's own small icon, not owned.
  void SetWindowIcon(HICON icon) { windowIcon_ = icon; }

  bool ShellNotifyIcon(TrayAction action, const TrayIconRecord& icon) override;
  bool SetHookWindow(WindowHandle window) override;
  bool SetClicksWatched(bool watched) override;

  // Whether a message that reached `window` is a tray callback for Form1.
  bool Watches(HWND window, UINT message) const;

  // The add retry timer fired.
  void RetryAdd();

  // A notification from the icon, shown once the icon is there (at once if it
  // is, or once an add the shell refused went through). False when the shell
  // refused it or there is no icon to carry it.
  bool ShowNotification(std::u16string title, std::u16string text);

  // What a callback message means, in the form the shell was told to use;
  // nullopt for one that is no click.
  std::optional<TrayCallback> CallbackOf(WPARAM wParam, LPARAM lParam) const;

  // The add that waits for its next try, with the changes made since.
  const std::optional<TrayIconRecord>& pendingAdd() const { return pendingAdd_; }

 private:
  struct Notification {
    std::u16string title;
    std::u16string text;
  };

  HICON IconOf(TrayPicture picture) const;
  // The pictures for the shell's present small-icon size, made anew when it
  // changed (the DPI, which Explorer follows with TaskbarCreated).
  void FitPictures();
  bool Send(DWORD message, const TrayIconRecord& icon);
  bool Add(const TrayIconRecord& icon);
  // The icon is there: a notification that waited for it goes now.
  void Shown(const TrayIconRecord& icon);
  void ScheduleRetry();
  void StopRetrying();
  bool SendNotification(const Notification& notification);

  HICON windowIcon_ = nullptr;
  GUID guid_{};
  UniqueIcon enabled_;
  UniqueIcon disabled_;
  int pictureSize_ = 0;
  WindowHandle hookWindow_ = 0;
  bool clicksWatched_ = false;
  std::optional<TrayIconRecord> shown_;
  std::optional<TrayIconRecord> pendingAdd_;
  std::optional<std::chrono::milliseconds> retryDelay_;
  std::optional<Notification> pendingNotification_;
  int refusalsLeft_ = 0;
  bool version4_ = false;
};

}  // namespace stampix::win32
