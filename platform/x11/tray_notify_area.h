#pragma once

#include <QIcon>
#include <QSystemTrayIcon>
#include <memory>

#include "platform/notify_area.h"

namespace stampix {

class Form1;

// The notification area through QSystemTrayIcon. Qt reports clicks as
// activation reasons; they reach Form1 as the mouse messages of the tray
// callback: Trigger 513, DoubleClick 515 (Qt reports the Trigger of the
// first press before it), Context 516.
class TrayNotifyArea final : public NotifyArea {
 public:
  TrayNotifyArea();
  ~TrayNotifyArea() override;

  void Bind(Form1* form) { form_ = form; }
  static bool Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }
  // The tray callback's mouse message for a Qt activation; 0 for none.
  static std::int32_t MouseMessageFor(QSystemTrayIcon::ActivationReason reason);

  bool ShellNotifyIcon(TrayAction action, const TrayIconRecord& icon) override;
  bool SetHookWindow(WindowHandle window) override;
  bool SetHookMessage(std::uint32_t message, bool watched) override;

  // For tests: the tip and whether an icon is up.
  QString tip() const { return icon_ ? icon_->toolTip() : QString(); }
  bool shown() const { return icon_ != nullptr; }

 private:
  void Deliver(QSystemTrayIcon::ActivationReason reason);
  const QIcon& IconFor(TrayPicture picture) const;

  Form1* form_ = nullptr;
  QIcon enabled_;
  QIcon disabled_;
  QIcon window_;
  std::unique_ptr<QSystemTrayIcon> icon_;
  std::unique_ptr<QSystemTrayIcon> retired_;  // deleted once its click handler is done
  bool delivering_ = false;
  QObject lifetime_;  // drops the queued deletion if this object goes first
  std::uint32_t iconId_ = 0;
  WindowHandle hookWindow_ = 0;
  bool hookWatched_ = false;
};

}  // namespace stampix
