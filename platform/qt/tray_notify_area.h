#pragma once

#include <QIcon>
#include <QPoint>
#include <QSystemTrayIcon>
#include <memory>
#include <optional>
#include <vector>

#include "platform/notify_area.h"
#include "platform/qt/tray/tray_host_watch.h"
#include "platform/qt/tray/tray_presence.h"
#include "ui/events.h"

namespace stampix {

class Form1;

// The notification area: a StatusNotifierItem where a watcher is on the
// session bus, else Qt's XEmbed icon. Clicks come as Qt's activation
// reasons and reach Form1 as typed clicks: Trigger a left press,
// DoubleClick a left double click (Qt reports the Trigger of the first press
// before it), Context a right press. A host that draws the menu itself gets
// Form1::TrayMenuNow's items, and the one chosen goes to
// Form1::TrayMenuChosen.
class TrayNotifyArea final : public NotifyArea {
 public:
  TrayNotifyArea();
  ~TrayNotifyArea() override;

  void Bind(Form1* form) { form_ = form; }
  // Not QSystemTrayIcon::isSystemTrayAvailable(): this asks what decides
  // the kind of icon, and leaves Qt's own D-Bus tray untouched.
  static bool Available() { return TrayHostWatch::HostPresent(); }
  // The click a Qt activation stands for; nullopt for one that means none
  // (the middle button).
  static std::optional<TrayClick> ClickFor(QSystemTrayIcon::ActivationReason reason);

  // A second add while the icon is up shows it anew: the tray host it was
  // on may be gone.
  bool ShellNotifyIcon(TrayAction action, const TrayIconRecord& icon) override;
  bool SetHookWindow(WindowHandle window) override;
  bool SetClicksWatched(bool watched) override;

  // Where the host asked for the menu, while its click is being handled;
  // none when the pointer is the place.
  std::optional<QPoint> MenuPosition() const { return menuPosition_; }

  // For tests: the tip and whether an icon is up.
  QString tip() const { return presence_ ? tip_ : QString(); }
  bool shown() const { return presence_ != nullptr; }

 private:
  TrayMenuModel MenuModel();
  void Show();
  void Retire();
  void EndDelivery();
  void Deliver(QSystemTrayIcon::ActivationReason reason, std::optional<QPoint> where);
  void DeliverMenuChoice(int index);
  const QIcon& IconFor(TrayPicture picture) const;

  Form1* form_ = nullptr;
  QIcon enabled_;
  QIcon disabled_;
  QIcon window_;
  TrayPicture picture_ = TrayPicture::kEnabled;
  QString tip_;
  std::optional<QPoint> menuPosition_;
  std::unique_ptr<TrayPresence> presence_;
  // Deleted once no click handler runs any more: a click can open a menu
  // whose nested event loop delivers further clicks or a tray host's return.
  std::vector<std::unique_ptr<TrayPresence>> retired_;
  int delivering_ = 0;
  QObject lifetime_;  // drops the queued deletion if this object goes first
  WindowHandle hookWindow_ = 0;
  bool hookWatched_ = false;
};

}  // namespace stampix
