#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace stampix {

// org.freedesktop.DBus.Properties for an exported object whose properties are
// all read-only and cheap to list at once.
bool IsPropertiesCall(const QDBusMessage& message);

// Answers Get and GetAll from properties. False for any other member or a
// name not among them, so that the bus sends its own error.
bool AnswerPropertiesCall(const QDBusMessage& message, const QDBusConnection& connection,
                          const QVariantMap& properties);

}  // namespace stampix
