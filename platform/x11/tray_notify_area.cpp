#include "platform/x11/tray_notify_area.h"

#include <algorithm>

#include "platform/x11/portable_images.h"
#include "ui/form1.h"

namespace stampix {

namespace {

constexpr PictureHandle kEnabledHandle = 1;
constexpr PictureHandle kDisabledHandle = 2;
constexpr PictureHandle kWindowIconHandle = 3;

// szTip holds the tip in the ANSI code page up to its NUL; that page is
// Latin-1 here.
QString TipText(const NotifyIconDataA& data) {
  const auto end = std::find(data.szTip.begin(), data.szTip.end(), std::uint8_t{0});
  QString tip;
  for (auto it = data.szTip.begin(); it != end; ++it) {
    tip.append(QChar(static_cast<char16_t>(*it)));
  }
  return tip;
}

}  // namespace

TrayNotifyArea::TrayNotifyArea()
    : enabled_(TrayPictureIcon(TrayPictureKind::kEnabled)),
      disabled_(TrayPictureIcon(TrayPictureKind::kDisabled)),
      window_(WindowIcon()) {}

TrayNotifyArea::~TrayNotifyArea() = default;

const QIcon& TrayNotifyArea::IconFor(PictureHandle handle) const {
  switch (handle) {
    case kDisabledHandle:
      return disabled_;
    case kWindowIconHandle:
      return window_;
    default:
      return enabled_;
  }
}

PictureHandle TrayNotifyArea::PictureHandleOf(TrayPicture picture) {
  switch (picture) {
    case TrayPicture::kDisabled:
      return kDisabledHandle;
    case TrayPicture::kWindowIcon:
      return kWindowIconHandle;
    case TrayPicture::kNone:
    case TrayPicture::kEnabled:
      break;
  }
  return kEnabledHandle;
}

bool TrayNotifyArea::ShellNotifyIcon(TrayAction action, const NotifyIconDataA& data) {
  switch (action) {
    case TrayAction::kAdd:
      if (icon_ || !Available()) {
        return false;
      }
      icon_ = std::make_unique<QSystemTrayIcon>(IconFor(data.hIcon));
      icon_->setToolTip(TipText(data));
      iconId_ = data.uID;
      QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                       [this](QSystemTrayIcon::ActivationReason reason) { Deliver(reason); });
      icon_->show();
      return true;
    case TrayAction::kModify:
      if (!icon_ || data.uID != iconId_) {
        return false;
      }
      icon_->setIcon(IconFor(data.hIcon));
      icon_->setToolTip(TipText(data));
      return true;
    case TrayAction::kDelete:
      if (!icon_ || data.uID != iconId_) {
        return false;
      }
      if (delivering_) {
        // Asked from inside the icon's own click (the menu's Exit): Qt is
        // still in that icon's event handler, which hiding would delete.
        retired_ = std::move(icon_);
        QMetaObject::invokeMethod(
            &lifetime_, [this] { retired_.reset(); }, Qt::QueuedConnection);
      } else {
        icon_.reset();
      }
      return true;
  }
  return false;
}

bool TrayNotifyArea::SetHookWindow(WindowHandle window) {
  hookWindow_ = window;
  return true;
}

bool TrayNotifyArea::SetHookMessage(std::uint32_t message, bool watched) {
  if (message != kTrayCallbackMessage) {
    return false;  // the tray sends no other message here
  }
  hookWatched_ = watched;
  return true;
}

std::optional<TrayMouseMessage> TrayNotifyArea::MouseMessageFor(
    QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return TrayMouseMessage::kLeftButtonDown;
    case QSystemTrayIcon::DoubleClick:
      return TrayMouseMessage::kLeftButtonDoubleClick;
    case QSystemTrayIcon::Context:
      return TrayMouseMessage::kRightButtonDown;
    default:
      return std::nullopt;  // the middle button: no command
  }
}

void TrayNotifyArea::Deliver(QSystemTrayIcon::ActivationReason reason) {
  if (form_ == nullptr || hookWindow_ == 0 || !hookWatched_) {
    return;
  }
  const std::optional<TrayMouseMessage> mouse = MouseMessageFor(reason);
  if (!mouse) {
    return;
  }
  std::int32_t result = 0;
  delivering_ = true;
  form_->Msghook1_Message(static_cast<std::int32_t>(kTrayCallbackMessage),
                          static_cast<std::int32_t>(iconId_), *mouse, result);
  delivering_ = false;
}

}  // namespace stampix
