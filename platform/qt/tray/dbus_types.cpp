/*
 * Writes and reads the tray's structures on D-Bus. Each << opens a structure, streams its fields
 * in wire order and closes it, and the matching >> takes the same steps. Registration hands these
 * pairs to Qt, which then calls them when such a value travels inside a message or a variant.
 */
#include "platform/qt/tray/dbus_types.h"

#include <QDBusMetaType>
#include <QDBusVariant>

namespace stampix {

// A list needs its own registration beside its element's: Qt sends it as an array whose signature
// comes from the element type.
void RegisterTrayDBusTypes() {
  qDBusRegisterMetaType<QList<int>>();
  qDBusRegisterMetaType<SniPixmap>();
  qDBusRegisterMetaType<SniPixmaps>();
  qDBusRegisterMetaType<SniToolTip>();
  qDBusRegisterMetaType<MenuLayoutItem>();
  qDBusRegisterMetaType<MenuItemProperties>();
  qDBusRegisterMetaType<MenuItemPropertiesList>();
  qDBusRegisterMetaType<MenuItemPropertyNames>();
  qDBusRegisterMetaType<MenuItemPropertyNamesList>();
}

QDBusArgument& operator<<(QDBusArgument& arg, const SniPixmap& value) {
  arg.beginStructure();
  // Width and height are both ints, so swapping them would keep the signature valid and garble the
  // picture.
  arg << value.width << value.height << value.argb;
  arg.endStructure();
  return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, SniPixmap& value) {
  arg.beginStructure();
  arg >> value.width >> value.height >> value.argb;
  arg.endStructure();
  return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const SniToolTip& value) {
  arg.beginStructure();
  arg << value.iconName << value.pixmaps << value.title << value.text;
  arg.endStructure();
  return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, SniToolTip& value) {
  arg.beginStructure();
  arg >> value.iconName >> value.pixmaps >> value.title >> value.text;
  arg.endStructure();
  return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuLayoutItem& value) {
  arg.beginStructure();
  arg << value.id << value.properties;
  // The element type is named up front, so that an item without children still sends a well-typed
  // empty array.
  arg.beginArray(QMetaType::fromType<QDBusVariant>());
  for (const MenuLayoutItem& child : value.children) {
    // A D-Bus structure cannot contain itself; the variant hides the child's type, and sending it
    // runs this operator again one level down.
    arg << QDBusVariant(QVariant::fromValue(child));
  }
  arg.endArray();
  arg.endStructure();
  return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, MenuLayoutItem& value) {
  arg.beginStructure();
  arg >> value.id >> value.properties;
  // Children are appended below, so a reused value would otherwise keep its old ones.
  value.children.clear();
  arg.beginArray();
  while (!arg.atEnd()) {
    QDBusVariant child;
    arg >> child;
    value.children.append(qdbus_cast<MenuLayoutItem>(child.variant()));
  }
  arg.endArray();
  arg.endStructure();
  return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuItemProperties& value) {
  arg.beginStructure();
  arg << value.id << value.properties;
  arg.endStructure();
  return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, MenuItemProperties& value) {
  arg.beginStructure();
  arg >> value.id >> value.properties;
  arg.endStructure();
  return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuItemPropertyNames& value) {
  arg.beginStructure();
  arg << value.id << value.names;
  arg.endStructure();
  return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, MenuItemPropertyNames& value) {
  arg.beginStructure();
  arg >> value.id >> value.names;
  arg.endStructure();
  return arg;
}

}  // namespace stampix
