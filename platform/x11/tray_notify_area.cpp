#include "platform/x11/tray_notify_area.h"

#include "platform/x11/portable_images.h"
#include "platform/x11/qt_text.h"
#include "ui/form1.h"

namespace stampix {

namespace {

constexpr std::int32_t kLeftButtonDown = 513;
constexpr std::int32_t kLeftButtonDoubleClick = 515;
constexpr std::int32_t kRightButtonDown = 516;

}  // namespace

TrayNotifyArea::TrayNotifyArea()
    : enabled_(TrayPictureIcon(TrayPictureKind::kEnabled)),
      disabled_(TrayPictureIcon(TrayPictureKind::kDisabled)),
      window_(WindowIcon()) {}

TrayNotifyArea::~TrayNotifyArea() = default;

const QIcon& TrayNotifyArea::IconFor(TrayPicture picture) const {
  switch (picture) {
    case TrayPicture::kDisabled:
      return disabled_;
    case TrayPicture::kWindowIcon:
      return window_;
    case TrayPicture::kNone:
    case TrayPicture::kEnabled:
      break;
  }
  return enabled_;
}

bool TrayNotifyArea::ShellNotifyIcon(TrayAction action, const TrayIconRecord& data) {
  switch (action) {
    case TrayAction::kAdd:
      if (icon_ || !Available()) {
        return false;
      }
      icon_ = std::make_unique<QSystemTrayIcon>(IconFor(data.picture));
      icon_->setToolTip(ToQString(data.tip));
      iconId_ = data.id;
      QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                       [this](QSystemTrayIcon::ActivationReason reason) { Deliver(reason); });
      icon_->show();
      return true;
    case TrayAction::kModify:
      if (!icon_ || data.id != iconId_) {
        return false;
      }
      icon_->setIcon(IconFor(data.picture));
      icon_->setToolTip(ToQString(data.tip));
      return true;
    case TrayAction::kDelete:
      if (!icon_ || data.id != iconId_) {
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

std::int32_t TrayNotifyArea::MouseMessageFor(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return kLeftButtonDown;
    case QSystemTrayIcon::DoubleClick:
      return kLeftButtonDoubleClick;
    case QSystemTrayIcon::Context:
      return kRightButtonDown;
    default:
      return 0;  // the middle button: no command
  }
}

void TrayNotifyArea::Deliver(QSystemTrayIcon::ActivationReason reason) {
  if (form_ == nullptr || hookWindow_ == 0 || !hookWatched_) {
    return;
  }
  const std::int32_t mouse = MouseMessageFor(reason);
  if (mouse == 0) {
    return;
  }
  std::int32_t result = 0;
  delivering_ = true;
  form_->Msghook1_Message(static_cast<std::int32_t>(kTrayCallbackMessage),
                          static_cast<std::int32_t>(iconId_), mouse, result);
  delivering_ = false;
}

}  // namespace stampix
