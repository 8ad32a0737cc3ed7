#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace stampix {

// The D-Bus shapes of the StatusNotifierItem and com.canonical.dbusmenu
// interfaces, each with its signature.

// (iiay): one picture, ARGB32 in network byte order.
struct SniPixmap {
  int width = 0;
  int height = 0;
  QByteArray argb;
};
using SniPixmaps = QList<SniPixmap>;  // a(iiay)

// (sa(iiay)ss): icon name, icon pictures, title, text.
struct SniToolTip {
  QString iconName;
  SniPixmaps pixmaps;
  QString title;
  QString text;
};

// (ia{sv}av): a menu item, its properties and its children, each a variant
// holding the same structure.
struct MenuLayoutItem {
  int id = 0;
  QVariantMap properties;
  QList<MenuLayoutItem> children;
};

// (ia{sv}) and (ias): the properties of one item, and names of removed ones.
struct MenuItemProperties {
  int id = 0;
  QVariantMap properties;
};
using MenuItemPropertiesList = QList<MenuItemProperties>;
struct MenuItemPropertyNames {
  int id = 0;
  QStringList names;
};
using MenuItemPropertyNamesList = QList<MenuItemPropertyNames>;

// Once, before any of these crosses the bus.
void RegisterTrayDBusTypes();

QDBusArgument& operator<<(QDBusArgument& arg, const SniPixmap& value);
const QDBusArgument& operator>>(const QDBusArgument& arg, SniPixmap& value);
QDBusArgument& operator<<(QDBusArgument& arg, const SniToolTip& value);
const QDBusArgument& operator>>(const QDBusArgument& arg, SniToolTip& value);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuLayoutItem& value);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuLayoutItem& value);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuItemProperties& value);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuItemProperties& value);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuItemPropertyNames& value);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuItemPropertyNames& value);

}  // namespace stampix

Q_DECLARE_METATYPE(stampix::SniPixmap)
Q_DECLARE_METATYPE(stampix::SniToolTip)
Q_DECLARE_METATYPE(stampix::MenuLayoutItem)
Q_DECLARE_METATYPE(stampix::MenuItemProperties)
Q_DECLARE_METATYPE(stampix::MenuItemPropertyNames)
