#include "platform/win32/shell_notify_area.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/dpi.h"
#include "platform/win32/notify_icon_data.h"
#include "platform/win32/tray_icon_images.h"
#include "platform/win32/window_handle.h"
#include "tray/tray_pictures.h"

namespace stampix::win32 {
namespace {

constexpr std::size_t kIcoDirectorySize = 6 + 16;
constexpr std::chrono::milliseconds kFirstRetry{1000};
constexpr std::chrono::milliseconds kLongestRetry{30000};

}  // namespace

UniqueIcon IconFromIcoFile(const std::uint8_t* file, std::size_t size, int pixels) {
  if (size <= kIcoDirectorySize) return nullptr;
  std::uint32_t imageSize = 0;
  std::uint32_t imageOffset = 0;
  // Copied bytewise, since the file pointer need not be aligned for a 32-bit read.
  std::memcpy(&imageSize, file + 14, sizeof(imageSize));
  std::memcpy(&imageOffset, file + 18, sizeof(imageOffset));
  // Subtracting after the first test cannot wrap, while adding offset and size could. In a
  // 1000-byte file with offset 22, a size of 978 passes and 979 is refused.
  if (imageOffset > size || imageSize > size - imageOffset) return nullptr;
  // CreateIconFromResourceEx takes the image alone, as a resource holds it.
  std::vector<BYTE> image(file + imageOffset, file + imageOffset + imageSize);
  return UniqueIcon(::CreateIconFromResourceEx(image.data(), imageSize, TRUE, 0x00030000, pixels,
                                               pixels, LR_DEFAULTCOLOR));
}

UniqueIcon IconFromRgba(const RgbaImage& image) {
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof(header);
  header.bV5Width = image.size;
  header.bV5Height = -image.size;  // rows top first
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  const UniqueBitmap colour(::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&header),
                                               DIB_RGB_COLORS, &bits, nullptr, 0));
  // The mask is ignored where the colour bitmap has alpha, but must exist.
  const UniqueBitmap mask(::CreateBitmap(image.size, image.size, 1, 1, nullptr));
  if (!colour || !mask || bits == nullptr) return nullptr;
  auto* out = static_cast<std::uint32_t*>(bits);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const Rgba p = image.pixels[i];
    out[i] = static_cast<std::uint32_t>(p.a) << 24 | static_cast<std::uint32_t>(p.r) << 16 |
             static_cast<std::uint32_t>(p.g) << 8 | p.b;
  }
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = static_cast<HBITMAP>(colour.get());
  info.hbmMask = static_cast<HBITMAP>(mask.get());
  // The icon holds copies; our bitmaps go when this returns.
  return UniqueIcon(::CreateIconIndirect(&info));
}

std::chrono::milliseconds NextAddRetryDelay(std::optional<std::chrono::milliseconds> last) {
  if (!last) return kFirstRetry;
  return std::min(*last * 2, kLongestRetry);
}

ShellNotifyArea::ShellNotifyArea(std::wstring exePath, int refuseFirstAdds)
    : guid_(TrayIconGuid(exePath)), refusalsLeft_(refuseFirstAdds) {
  FitPictures();
}

void ShellNotifyArea::FitPictures() {
  const int size = TrayIconSizeFor(SmallIconPixels());
  if (size == pictureSize_ && enabled_ && disabled_) return;
  UniqueIcon enabled = IconFromRgba(TrayIconImage(TrayPictureKind::kEnabled, size));
  UniqueIcon disabled = IconFromRgba(TrayIconImage(TrayPictureKind::kDisabled, size));
  // Pictures that could not be made keep the ones there are.
  if (!enabled || !disabled) return;
  enabled_ = std::move(enabled);
  disabled_ = std::move(disabled);
  pictureSize_ = size;
}

bool ShellNotifyArea::Send(DWORD message, const TrayIconRecord& icon) {
  NOTIFYICONDATAW record = BuildNotifyIconDataW(icon, IconOf(icon.picture), guid_);
  return ::Shell_NotifyIconW(message, &record) != FALSE;
}

bool ShellNotifyArea::Add(const TrayIconRecord& icon) {
  if (refusalsLeft_ > 0) {
    --refusalsLeft_;
    return false;
  }
  // An icon of ours the shell still holds (a taskbar that was not really
  // made anew, or one left by a process that died) refuses the add but
  // takes the change.
  FitPictures();
  if (!Send(NIM_ADD, icon) && !Send(NIM_MODIFY, icon)) return false;
  NOTIFYICONDATAW version = BuildNotifyIconDataW(icon, nullptr, guid_);
  // A shell without version 4 keeps sending the first version's callbacks.
  version4_ = ::Shell_NotifyIconW(NIM_SETVERSION, &version) != FALSE;
  return true;
}

bool ShellNotifyArea::ShellNotifyIcon(TrayAction action, const TrayIconRecord& icon) {
  switch (action) {
    case TrayAction::kAdd:
      // Asked anew (at start or because the taskbar was made anew): the
      // shell is likely ready now, so the waiting starts over.
      StopRetrying();
      if (!Add(icon)) {
        pendingAdd_ = icon;
        ScheduleRetry();
        return false;
      }
      Shown(icon);
      return true;
    case TrayAction::kModify:
      if (pendingAdd_) {
        // The change goes with the add that is still to come.
        pendingAdd_ = icon;
        return false;
      }
      if (!Send(NIM_MODIFY, icon)) return false;
      shown_ = icon;
      return true;
    case TrayAction::kDelete:
      StopRetrying();
      pendingNotification_.reset();
      shown_.reset();
      return Send(NIM_DELETE, icon);
  }
  return false;
}

void ShellNotifyArea::Shown(const TrayIconRecord& icon) {
  shown_ = icon;
  if (pendingNotification_) {
    SendNotification(*pendingNotification_);
    pendingNotification_.reset();
  }
}

void ShellNotifyArea::ScheduleRetry() {
  retryDelay_ = NextAddRetryDelay(retryDelay_);
  const HWND window = ToHwnd(pendingAdd_->window);
  // No timer: the add waits for TaskbarCreated, the only other chance.
  ::SetTimer(window, kAddRetryTimer, static_cast<UINT>(retryDelay_->count()), nullptr);
}

void ShellNotifyArea::StopRetrying() {
  if (pendingAdd_) ::KillTimer(ToHwnd(pendingAdd_->window), kAddRetryTimer);
  pendingAdd_.reset();
  retryDelay_.reset();
}

void ShellNotifyArea::RetryAdd() {
  if (!pendingAdd_) return;
  ::KillTimer(ToHwnd(pendingAdd_->window), kAddRetryTimer);
  if (!Add(*pendingAdd_)) {
    ScheduleRetry();
    return;
  }
  const TrayIconRecord icon = *pendingAdd_;
  pendingAdd_.reset();
  retryDelay_.reset();
  Shown(icon);
}

bool ShellNotifyArea::ShowNotification(std::u16string title, std::u16string text) {
  Notification notification{std::move(title), std::move(text)};
  // No icon and none to come: nothing could ever carry it.
  if (!shown_ && !pendingAdd_) return false;
  if (!shown_) {
    pendingNotification_ = std::move(notification);
    return true;
  }
  return SendNotification(notification);
}

bool ShellNotifyArea::SendNotification(const Notification& notification) {
  NOTIFYICONDATAW record =
      BuildNotificationData(*shown_, guid_, notification.title, notification.text);
  return ::Shell_NotifyIconW(NIM_MODIFY, &record) != FALSE;
}

std::optional<TrayCallback> ShellNotifyArea::CallbackOf(WPARAM wParam, LPARAM lParam) const {
  if (version4_) return TranslateVersion4Callback(lParam);
  const std::optional<TrayClick> click = ClickOfMouseMessage(static_cast<UINT>(lParam));
  if (!click) return std::nullopt;
  return TrayCallback{static_cast<std::uint32_t>(wParam), *click};
}

HICON ShellNotifyArea::IconOf(TrayPicture picture) const {
  switch (picture) {
    case TrayPicture::kDisabled:
      return disabled_.get();
    case TrayPicture::kWindowIcon:
      return windowIcon_;
    case TrayPicture::kNone:
    case TrayPicture::kEnabled:
      break;
  }
  // Also the answer for a value outside the enumeration.
  return enabled_.get();
}

bool ShellNotifyArea::SetHookWindow(WindowHandle window) {
  hookWindow_ = window;
  // Started as administrator, the window would not hear from Explorer,
  // which runs with less: neither the icon's clicks nor, after Explorer
  // restarts, that the icon must be added again.
  const HWND hwnd = ToHwnd(window);
  const UINT taskbarCreated = ::RegisterWindowMessageW(L"TaskbarCreated");
  const bool callbackAllowed =
      ::ChangeWindowMessageFilterEx(hwnd, kTrayCallbackMessage, MSGFLT_ALLOW, nullptr) != FALSE;
  const bool taskbarAllowed =
      taskbarCreated != 0 &&
      ::ChangeWindowMessageFilterEx(hwnd, taskbarCreated, MSGFLT_ALLOW, nullptr) != FALSE;
  return callbackAllowed && taskbarAllowed;
}

bool ShellNotifyArea::SetClicksWatched(bool watched) {
  clicksWatched_ = watched;
  return true;
}

bool ShellNotifyArea::Watches(HWND window, UINT message) const {
  return message == kTrayCallbackMessage && clicksWatched_ && hookWindow_ != 0 &&
         FromHwnd(window) == hookWindow_;
}

}  // namespace stampix::win32
