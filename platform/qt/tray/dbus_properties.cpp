/*
 * Lets a virtual object serve its properties from one map: a caller tests the interface with the
 * first function, then passes the message on to the second.
 */
#include "platform/qt/tray/dbus_properties.h"

#include <QDBusVariant>

namespace stampix {

bool IsPropertiesCall(const QDBusMessage& message) {
  return message.interface() == u"org.freedesktop.DBus.Properties";
}

bool AnswerPropertiesCall(const QDBusMessage& message, const QDBusConnection& connection,
                          const QVariantMap& properties) {
  const QString member = message.member();
  const QList<QVariant> args = message.arguments();
  if (member == u"Get" && args.size() == 2) {
    const QString name = args.at(1).toString();
    if (!properties.contains(name)) return false;
    // Get returns a variant, so a string must go out as v, not s.
    connection.send(message.createReply(QVariant::fromValue(QDBusVariant(properties.value(name)))));
    return true;
  }
  if (member == u"GetAll") {
    connection.send(message.createReply(properties));
    return true;
  }
  return false;
}

}  // namespace stampix
