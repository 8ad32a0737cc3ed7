#include "platform/x11/tray/tray_bus.h"

namespace stampix {
namespace {

// A new name for each connection: objects still holding the old one (an
// icon being retired) keep their dead connection, not the new one.
int generation = 0;

QString NameOf(int g) { return QStringLiteral("stampix-tray-%1").arg(g); }

}  // namespace

QDBusConnection TrayBus::Current() {
  if (generation == 0) {
    generation = 1;
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, NameOf(generation));
  }
  return QDBusConnection(NameOf(generation));
}

bool TrayBus::Reconnect() {
  if (Current().isConnected()) return true;
  QDBusConnection::disconnectFromBus(NameOf(generation));
  ++generation;
  return QDBusConnection::connectToBus(QDBusConnection::SessionBus, NameOf(generation))
      .isConnected();
}

}  // namespace stampix
