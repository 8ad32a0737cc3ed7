#pragma once

#include <QIcon>
#include <QPoint>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/qt/tray/dbus_menu.h"

namespace stampix {

// What the icon tells the program, in Qt's words.
struct TrayPresenceEvents {
  // A click on the icon, with the place the host names for it (SNI hosts;
  // XEmbed clicks come with none: the pointer is there).
  std::function<void(QSystemTrayIcon::ActivationReason, std::optional<QPoint>)> activated;
  // An item of a host's own copy of the menu was chosen (SNI hosts).
  std::function<void(int)> menuChosen;
};

// The menu as hosts that draw it themselves get it: built as it stands
// whenever a host is about to show it.
struct TrayMenuModel {
  std::function<std::vector<MenuEntry>()> entries;
};

// The icon on one tray host, shown from construction to destruction.
class TrayPresence {
 public:
  virtual ~TrayPresence() = default;
  virtual void Update(const QIcon& picture, const QString& tip) = 0;
  // The menu may have changed: hosts that keep a copy are told.
  virtual void MenuChanged() = 0;
  // Leaves the tray host at once where that is safe while one of the
  // icon's clicks is being handled; the rest goes with destruction.
  virtual void Withdraw() {}
};

// A StatusNotifierItem when a watcher is on the session bus, else Qt's
// XEmbed icon.
std::unique_ptr<TrayPresence> ShowTrayPresence(const QIcon& picture, const QString& tip,
                                               TrayMenuModel menu, TrayPresenceEvents events);

// SNI hosts send no double click: a double click arrives as two activations
// (or one). Takes the first of a burst as the one click.
class ActivationBurst {
 public:
  explicit ActivationBurst(qint64 intervalMs) : intervalMs_(intervalMs) {}
  // True for the first activation of a burst; a burst goes on while each
  // activation follows the last within the interval.
  bool Accept(qint64 nowMs);

 private:
  qint64 intervalMs_;
  std::optional<qint64> last_;
};

}  // namespace stampix
