#pragma once

#include <QDBusConnection>

namespace stampix {

// The session bus as the tray uses it. Qt's QDBusConnection::sessionBus()
// stays dead once the bus went away (a bus restarted in the session, as a
// user's systemd may do); this connection of the tray's own is made anew at
// the same address, so that the icon can come back with a new tray host.
class TrayBus {
 public:
  // The connection now; it connects on first use.
  static QDBusConnection Current();
  // Drops a lost connection and connects again; true once connected.
  static bool Reconnect();
};

}  // namespace stampix
