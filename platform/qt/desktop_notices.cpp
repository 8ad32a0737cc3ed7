#include "platform/qt/desktop_notices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

#include "platform/qt/qt_text.h"

namespace stampix {
namespace {

// Long enough for a daemon that the bus starts on demand.
constexpr int kReplyWaitMs = 3000;

}  // namespace

bool DesktopNotices::Show(const Notice& notice) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"),
      QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  QVariantMap hints;
  // Lets the desktop take name and icon from the installed entry.
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("stampix"));
  call << QStringLiteral("Stampix") << 0u << QStringLiteral("stampix") << ToQString(notice.summary)
       << ToQString(notice.body) << QStringList() << hints << -1;
  // Waited for, so that a notice sent as the program ends is not lost with
  // the connection.
  const QDBusMessage reply = bus.call(call, QDBus::Block, kReplyWaitMs);
  if (reply.type() == QDBusMessage::ReplyMessage) return true;
  std::fprintf(stderr, "stampix: no desktop notification (%s)\n", qPrintable(reply.errorName()));
  return false;
}

}  // namespace stampix
