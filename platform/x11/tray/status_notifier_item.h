#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/x11/tray/dbus_menu.h"

namespace stampix {

class SniObject;

// The icon as a StatusNotifierItem on the session bus, with its menu as
// com.canonical.dbusmenu. Hosts draw both themselves and call back for
// clicks. Every call is answered before its command runs.
class StatusNotifierItem {
 public:
  static constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";
  static constexpr const char* kPath = "/StatusNotifierItem";

  struct Events {
    // Activate, ContextMenu and SecondaryActivate, with the place the host
    // names (screen coordinates, often where the click was).
    std::function<void(QPoint)> activate;
    std::function<void(QPoint)> contextMenu;
    std::function<void(QPoint)> secondaryActivate;
    // An item of the host's copy of the menu was chosen.
    std::function<void(int)> menuChosen;
  };

  // Takes a name of its own on the bus and registers with the watcher.
  // Registered() tells whether the bus took the name and objects. picture:
  // the icon at each size offered.
  StatusNotifierItem(QDBusConnection bus, const QList<QImage>& picture, const QString& tip,
                     std::function<std::vector<MenuEntry>()> menu, Events events);
  ~StatusNotifierItem();
  StatusNotifierItem(const StatusNotifierItem&) = delete;
  StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

  bool Registered() const { return registered_; }
  const QString& serviceName() const { return serviceName_; }

  // Leaves the bus (and so the tray) now; the objects stay alive until
  // destruction, for a click being handled.
  void Withdraw();

  void Update(const QList<QImage>& picture, const QString& tip);
  void MenuChanged();

  // Whether a watcher is on the bus: hosts reach items only through it.
  static bool WatcherPresent(const QDBusConnection& bus);

 private:
  QDBusConnection bus_;
  QString serviceName_;
  std::unique_ptr<SniObject> object_;
  std::unique_ptr<DbusMenu> menu_;
  bool registered_ = false;
  bool objectsUp_ = false;
};

}  // namespace stampix
