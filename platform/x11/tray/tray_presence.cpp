#include "platform/x11/tray/tray_presence.h"

#include <QApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QResizeEvent>
#include <QWidget>

#include "core/log/log.h"
#include "platform/x11/tray/status_notifier_item.h"
#include "platform/x11/tray/tray_bus.h"

namespace stampix {

namespace {

// The pictures a StatusNotifierItem sends: the icon at each size it has,
// up to the largest a panel slot takes, so that the host picks one and
// need not scale.
QList<QImage> PictureImages(const QIcon& icon) {
  constexpr int kLargestSlot = 48;
  QList<QImage> images;
  for (const QSize& size : icon.availableSizes()) {
    if (size.width() <= kLargestSlot && size.height() <= kLargestSlot) {
      images.append(icon.pixmap(size, 1.0).toImage());
    }
  }
  if (images.isEmpty()) images.append(icon.pixmap(QSize(16, 16), 1.0).toImage());
  return images;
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
    item_ = std::make_unique<StatusNotifierItem>(TrayBus::Current(), PictureImages(picture), tip,
                                                 std::move(menu.entries), std::move(sni));
  }

  void Update(const QIcon& picture, const QString& tip) override {
    item_->Update(PictureImages(picture), tip);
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

// Qt's XEmbed icon asks the tray for 22 x 22 pixels; a tray that gives it
// a taller slot (trayer's --height) gets asked for a square of that height,
// so that the picture drawn for it fills the slot. Once per height: a tray
// that keeps its width is not asked again and again.
class SquareSlot final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      auto* widget = static_cast<QWidget*>(watched);
      const QSize size = static_cast<QResizeEvent*>(event)->size();
      if (size.height() > size.width() && size.height() != askedFor_) {
        askedFor_ = size.height();
        widget->setFixedSize(size.height(), size.height());
      }
    }
    return false;
  }

 private:
  int askedFor_ = 0;
};

// The widget Qt docks (a class of Qt's own, found by its name); null when
// this Qt has none.
QWidget* DockedWidget() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->inherits("QSystemTrayIconSys")) return widget;
  }
  return nullptr;
}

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
    if (QWidget* docked = DockedWidget()) docked->installEventFilter(&squareSlot_);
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
  SquareSlot squareSlot_;  // before the icon: outlives its widget's events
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
  if (StatusNotifierItem::WatcherPresent(TrayBus::Current())) {
    Log(LogEvent::kTrayHost, 0, u"StatusNotifierItem");
    return std::make_unique<SniPresence>(picture, tip, std::move(menu), std::move(events));
  }
  Log(LogEvent::kTrayHost, 0, u"XEmbed");
  return std::make_unique<XEmbedPresence>(picture, tip, std::move(events));
}

}  // namespace stampix
