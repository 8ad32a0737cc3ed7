#include "platform/x11/tray/tray_presence.h"

#include <QApplication>
#include <QDBusConnection>
#include <QElapsedTimer>

#include "core/log/log.h"
#include "platform/x11/tray/status_notifier_item.h"

namespace stampix {

namespace {

// The picture a StatusNotifierItem sends: the icon at its smallest size,
// which is the tray picture's own 16 by 16.
QImage PictureImage(const QIcon& icon) {
  const QList<QSize> sizes = icon.availableSizes();
  const QSize size = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
  return icon.pixmap(size).toImage();
}

class SniPresence final : public TrayPresence {
 public:
  SniPresence(const QIcon& picture, const QString& tip, TrayMenuModel menu,
              TrayPresenceEvents events)
      : events_(std::move(events)), burst_(QApplication::doubleClickInterval()) {
    clock_.start();
    StatusNotifierItem::Events sni;
    sni.activate = [this](QPoint where) {
      if (burst_.Accept(clock_.elapsed())) {
        events_.activated(QSystemTrayIcon::Trigger, where);
      }
    };
    sni.contextMenu = [this](QPoint where) { events_.activated(QSystemTrayIcon::Context, where); };
    sni.secondaryActivate = [this](QPoint where) {
      events_.activated(QSystemTrayIcon::MiddleClick, where);
    };
    sni.menuChosen = [this](int index) { events_.menuChosen(index); };
    item_ =
        std::make_unique<StatusNotifierItem>(QDBusConnection::sessionBus(), PictureImage(picture),
                                             tip, std::move(menu.entries), std::move(sni));
  }

  void Update(const QIcon& picture, const QString& tip) override {
    item_->Update(PictureImage(picture), tip);
  }
  void MenuChanged() override { item_->MenuChanged(); }
  // The bus objects only answer calls; the one being handled has been.
  void Withdraw() override { item_->Withdraw(); }

 private:
  TrayPresenceEvents events_;
  ActivationBurst burst_;
  QElapsedTimer clock_;
  std::unique_ptr<StatusNotifierItem> item_;
};

// Qt's own icon, created only while no watcher is on the bus, where Qt
// docks it by XEmbed. No menu is set on it: the right click reaches the
// program, which opens the one menu.
class XEmbedPresence final : public TrayPresence {
 public:
  XEmbedPresence(const QIcon& picture, const QString& tip, TrayPresenceEvents events)
      : events_(std::move(events)), icon_(picture) {
    icon_.setToolTip(tip);
    QObject::connect(&icon_, &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                       events_.activated(reason, std::nullopt);
                     });
    icon_.show();
  }

  void Update(const QIcon& picture, const QString& tip) override {
    icon_.setIcon(picture);
    icon_.setToolTip(tip);
  }
  void MenuChanged() override {}
  // Not hidden here: Qt deletes the docked window on hide, and a click
  // being handled may still be inside that window's event handler.

 private:
  TrayPresenceEvents events_;
  QSystemTrayIcon icon_;
};

}  // namespace

bool ActivationBurst::Accept(qint64 nowMs) {
  const bool first = !last_ || nowMs - *last_ > intervalMs_;
  last_ = nowMs;
  return first;
}

std::unique_ptr<TrayPresence> ShowTrayPresence(const QIcon& picture, const QString& tip,
                                               TrayMenuModel menu, TrayPresenceEvents events) {
  if (StatusNotifierItem::WatcherPresent(QDBusConnection::sessionBus())) {
    Log(LogEvent::kTrayHost, 0, u"StatusNotifierItem");
    return std::make_unique<SniPresence>(picture, tip, std::move(menu), std::move(events));
  }
  Log(LogEvent::kTrayHost, 0, u"XEmbed");
  return std::make_unique<XEmbedPresence>(picture, tip, std::move(events));
}

}  // namespace stampix
