/*
 * Turns portable tray requests into Shell_NotifyIconA calls and supplies the icons they show. The
 * two built-in pictures are decoded once, at construction, and owned here; the window icon is
 * borrowed and must stay valid while it is in use. The hook side makes no system call: it stores
 * one window and a list of message numbers, and Watches compares incoming messages with them.
 */
#include "platform/win32/shell_notify_area.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/notify_icon_data.h"
#include "platform/win32/window_handle.h"
#include "tray/tray_pictures.h"

namespace stampix::win32 {
namespace {

// A 6-byte header and one 16-byte entry. Within the file, that entry keeps the image's size at
// byte 14 and its offset at byte 18.
constexpr std::size_t kIcoDirectorySize = 6 + 16;

UniqueIcon TrayIcon(TrayPictureKind kind) {
  const auto file = TrayIconFile(kind);
  return IconFromIcoFile(file.data(), file.size(), kTrayPictureSize);
}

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

ShellNotifyArea::ShellNotifyArea()
    : enabled_(TrayIcon(TrayPictureKind::kEnabled)),
      disabled_(TrayIcon(TrayPictureKind::kDisabled)) {}

bool ShellNotifyArea::ShellNotifyIcon(TrayAction action, const TrayIconRecord& icon) {
  // The icon is looked up at each call, so a new window icon shows only after the next add or
  // modify.
  const NotifyIconDataA data = BuildNotifyIconData(icon, FromHicon(IconOf(icon.picture)));
  NOTIFYICONDATAA record{};
  // The first version of the record: the shell then sends the icon's
  // identifier and the mouse message as the callback's two parameters.
  record.cbSize = NOTIFYICONDATAA_V1_SIZE;
  record.hWnd = ToHwnd(data.hWnd);
  record.uID = data.uID;
  record.uFlags = data.uFlags;
  record.uCallbackMessage = data.uCallbackMessage;
  record.hIcon = ToHicon(data.hIcon);
  // The first version of the record ends after 64 bytes of tip.
  static_assert(sizeof(record.szTip) >= kTrayTipBytes);
  std::memcpy(record.szTip, data.szTip.data(), kTrayTipBytes);
  DWORD message = NIM_ADD;
  switch (action) {
    case TrayAction::kAdd:
      message = NIM_ADD;
      break;
    case TrayAction::kModify:
      message = NIM_MODIFY;
      break;
    case TrayAction::kDelete:
      message = NIM_DELETE;
      break;
  }
  return ::Shell_NotifyIconA(message, &record) != FALSE;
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
  return true;
}

bool ShellNotifyArea::SetHookMessage(std::uint32_t message, bool watched) {
  const auto it = std::find(watched_.begin(), watched_.end(), message);
  // A message is listed at most once, so a single erase is enough to stop watching it.
  if (watched && it == watched_.end()) watched_.push_back(message);
  if (!watched && it != watched_.end()) watched_.erase(it);
  return true;
}

bool ShellNotifyArea::Watches(HWND window, UINT message) const {
  // Zero means no hook is set; without this test a null window would match it.
  return hookWindow_ != 0 && FromHwnd(window) == hookWindow_ &&
         std::find(watched_.begin(), watched_.end(), message) != watched_.end();
}

}  // namespace stampix::win32
