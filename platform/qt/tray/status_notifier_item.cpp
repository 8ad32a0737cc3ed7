/*
 * Puts an icon into the tray of a host that speaks StatusNotifierItem over D-Bus. The constructor
 * exports two objects, one for the icon and one for its menu, claims a bus name and hands that
 * name to the watcher; the host then reads properties and calls methods on the objects. Picture
 * and tip live in the icon object as ready wire values, which Update replaces before it signals
 * the change. Clicks travel back through the callbacks, after the reply. Two flags record how far
 * the set-up came, and Withdraw goes by them.
 */
#include "platform/qt/tray/status_notifier_item.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVirtualObject>
#include <QtEndian>
#include <cstdio>

#include "platform/qt/tray/dbus_properties.h"
#include "platform/qt/tray/dbus_types.h"

namespace stampix {

namespace {

constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";

// Written by hand, not derived from the code: a property or method added to SniObject must be
// entered here as well, with the type its value has on the wire.
const char kIntrospection[] = R"xml(<interface name="org.kde.StatusNotifierItem">
  <property name="Category" type="s" access="read"/>
  <property name="Id" type="s" access="read"/>
  <property name="Title" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="WindowId" type="i" access="read"/>
  <property name="IconThemePath" type="s" access="read"/>
  <property name="IconName" type="s" access="read"/>
  <property name="IconPixmap" type="a(iiay)" access="read"/>
  <property name="OverlayIconName" type="s" access="read"/>
  <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionIconName" type="s" access="read"/>
  <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionMovieName" type="s" access="read"/>
  <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
  <property name="ItemIsMenu" type="b" access="read"/>
  <property name="Menu" type="o" access="read"/>
  <property name="IconAccessibleDesc" type="s" access="read"/>
  <property name="AttentionAccessibleDesc" type="s" access="read"/>
  <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
  <method name="ProvideXdgActivationToken"><arg name="token" type="s" direction="in"/></method>
  <method name="XAyatanaSecondaryActivate"><arg name="timestamp" type="u" direction="in"/></method>
  <signal name="NewTitle"/>
  <signal name="NewIcon"/>
  <signal name="NewAttentionIcon"/>
  <signal name="NewOverlayIcon"/>
  <signal name="NewToolTip"/>
  <signal name="NewStatus"><arg name="status" type="s"/></signal>
</interface>
)xml";

// Each picture at its own size: hosts pick the one that fits their slot.
SniPixmaps PixmapsOf(const QList<QImage>& pictures) {
  SniPixmaps pixmaps;
  for (const QImage& picture : pictures) {
    if (picture.isNull()) continue;
    // Gives one 32-bit word per pixel, 0xAARRGGBB with unpremultiplied colour, whatever the source
    // format; the cast of the rows below relies on it.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QByteArray argb;
    // The first factor is widened so that the product is not computed in int. A 22 by 22 picture
    // takes 22 * 22 * 4 = 1936 bytes.
    argb.reserve(qsizetype{image.width()} * image.height() * 4);
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        // Alpha must come first in memory whatever the machine's byte order: half-transparent red,
        // 0x80FF0000, goes out as the bytes 80 FF 00 00.
        const quint32 big = qToBigEndian(static_cast<quint32>(line[x]));
        argb.append(reinterpret_cast<const char*>(&big), sizeof big);
      }
    }
    pixmaps.append({image.width(), image.height(), argb});
  }
  return pixmaps;
}

// Counts from 1 through the life of the process, so that process 4242 names its first two items
// with the endings 4242-1 and 4242-2.
int Sequence() {
  static int next = 0;
  return ++next;
}

}  // namespace

// The org.kde.StatusNotifierItem object. Answers every call itself, then
// hands clicks on through the event loop.
class SniObject final : public QDBusVirtualObject {
 public:
  SniObject(const QList<QImage>& picture, const QString& tip, StatusNotifierItem::Events events)
      : pixmaps_(PixmapsOf(picture)), tip_(tip), events_(std::move(events)) {}

  void Set(const QList<QImage>& picture, const QString& tip) {
    pixmaps_ = PixmapsOf(picture);
    tip_ = tip;
  }

  QString introspect(const QString& /*path*/) const override {
    return QString::fromLatin1(kIntrospection);
  }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (IsPropertiesCall(message)) return AnswerPropertiesCall(message, connection, Properties());
    const QString member = message.member();
    const QList<QVariant> args = message.arguments();
    const std::function<void(QPoint)>* handler = nullptr;
    if (member == u"Activate") {
      handler = &events_.activate;
    } else if (member == u"ContextMenu") {
      handler = &events_.contextMenu;
    } else if (member == u"SecondaryActivate" || member == u"XAyatanaSecondaryActivate") {
      // The AppIndicator host's middle click, with a time instead of a place.
      handler = &events_.secondaryActivate;
    } else if (member == u"Scroll" || member == u"ProvideXdgActivationToken") {
      // A token lets a Wayland client raise its window; ours are X11
      // windows, which the window manager raises without one.
      connection.send(message.createReply());
      return true;
    } else {
      return false;
    }
    connection.send(message.createReply());
    // Activate, ContextMenu and SecondaryActivate bring x and y. XAyatanaSecondaryActivate brings
    // one timestamp, so its handler gets the point 0,0.
    const QPoint where =
        args.size() == 2 ? QPoint(args.at(0).toInt(), args.at(1).toInt()) : QPoint();
    // An unset callback is passed over, though the call has been answered. The queued call has
    // this object as its context: Qt drops it if the object is destroyed first, so the pointer
    // into events_ is not used after its target is gone.
    if (*handler) {
      QMetaObject::invokeMethod(
          this, [handler, where] { (*handler)(where); }, Qt::QueuedConnection);
    }
    return true;
  }

 private:
  // Built anew for each Get or GetAll, so the answer holds whatever Set stored last. The names and
  // types must agree with kIntrospection.
  QVariantMap Properties() const {
    QVariantMap p;
    p.insert(QStringLiteral("Category"), QStringLiteral("ApplicationStatus"));
    p.insert(QStringLiteral("Id"), QCoreApplication::applicationName());
    p.insert(QStringLiteral("Title"), QStringLiteral("Stampix"));
    p.insert(QStringLiteral("Status"), QStringLiteral("Active"));
    p.insert(QStringLiteral("WindowId"), 0);
    p.insert(QStringLiteral("IconThemePath"), QString());
    p.insert(QStringLiteral("IconName"), QString());
    p.insert(QStringLiteral("IconPixmap"), QVariant::fromValue(pixmaps_));
    p.insert(QStringLiteral("OverlayIconName"), QString());
    p.insert(QStringLiteral("OverlayIconPixmap"), QVariant::fromValue(SniPixmaps()));
    p.insert(QStringLiteral("AttentionIconName"), QString());
    p.insert(QStringLiteral("AttentionIconPixmap"), QVariant::fromValue(SniPixmaps()));
    p.insert(QStringLiteral("AttentionMovieName"), QString());
    p.insert(QStringLiteral("ToolTip"), QVariant::fromValue(SniToolTip{{}, {}, tip_, {}}));
    // A left click is a command of its own, not the way to the menu.
    p.insert(QStringLiteral("ItemIsMenu"), false);
    // Typed as an object path, since a plain string would go out as s where the interface promises
    // o.
    p.insert(QStringLiteral("Menu"),
             QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(DbusMenu::kPath))));
    // What a screen reader says of the icon: the tip, which tells whether
    // stamping is on. No attention picture is ever shown.
    p.insert(QStringLiteral("IconAccessibleDesc"), tip_);
    p.insert(QStringLiteral("AttentionAccessibleDesc"), QString());
    return p;
  }

  SniPixmaps pixmaps_;
  QString tip_;
  StatusNotifierItem::Events events_;
};

StatusNotifierItem::StatusNotifierItem(QDBusConnection bus, const QList<QImage>& picture,
                                       const QString& tip,
                                       std::function<std::vector<MenuEntry>()> menu, Events events)
    : bus_(std::move(bus)) {
  RegisterTrayDBusTypes();
  // Copied before events is moved into the icon object, since the menu needs this callback too.
  std::function<void(int)> chosen = events.menuChosen;
  object_ = std::make_unique<SniObject>(picture, tip, std::move(events));
  menu_ = std::make_unique<DbusMenu>(std::move(menu), std::move(chosen));
  if (!bus_.isConnected()) return;
  // Set before the attempt, so that Withdraw also clears up when only the first object got
  // registered.
  objectsUp_ = true;
  // A fresh name for every showing: a watcher that saw the last one go
  // takes this one as a new item.
  serviceName_ = QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(getpid()).arg(Sequence());
  // Objects go up before the name: a host that sees the name may call them at once. The first
  // failure skips the rest and leaves registered_ unset, so Update and MenuChanged send nothing.
  if (!bus_.registerVirtualObject(QString::fromLatin1(kPath), object_.get()) ||
      !bus_.registerVirtualObject(QString::fromLatin1(DbusMenu::kPath), menu_.get()) ||
      !bus_.registerService(serviceName_)) {
    std::fprintf(stderr, "stampix: cannot offer the tray icon on the session bus: %s\n",
                 qPrintable(bus_.lastError().message()));
    return;
  }
  registered_ = true;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromLatin1(kWatcherService), QStringLiteral("/StatusNotifierWatcher"),
      QString::fromLatin1(kWatcherService), QStringLiteral("RegisterStatusNotifierItem"));
  call << serviceName_;
  // Asynchronous: a busy panel must not hold up the program.
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), object_.get());
  // The watcher's parent is the icon object, so a reply that comes after its destruction finds no
  // handler. A refusal is only reported: the name and the objects stay up.
  QObject::connect(pending, &QDBusPendingCallWatcher::finished, [](QDBusPendingCallWatcher* w) {
    if (w->isError()) {
      std::fprintf(stderr, "stampix: the tray host refused the icon: %s\n",
                   qPrintable(w->error().message()));
    }
    w->deleteLater();
  });
}

StatusNotifierItem::~StatusNotifierItem() { Withdraw(); }

// Takes both objects off the bus but does not destroy them. The cleared flags turn a second call,
// such as the destructor's after an explicit one, into nothing.
void StatusNotifierItem::Withdraw() {
  // Giving up the name is how an item leaves the tray.
  if (registered_) bus_.unregisterService(serviceName_);
  registered_ = false;
  if (objectsUp_) {
    bus_.unregisterObject(QString::fromLatin1(kPath));
    bus_.unregisterObject(QString::fromLatin1(DbusMenu::kPath));
    objectsUp_ = false;
  }
}

void StatusNotifierItem::Update(const QList<QImage>& picture, const QString& tip) {
  // Stored even when not registered, and before the signals, since a host answers those by reading
  // the properties again.
  object_->Set(picture, tip);
  if (!registered_) return;
  for (const char* name : {"NewIcon", "NewToolTip"}) {
    bus_.send(QDBusMessage::createSignal(QString::fromLatin1(kPath),
                                         QString::fromLatin1(kItemInterface),
                                         QString::fromLatin1(name)));
  }
}

// Rebuilds the entries and sends what changed; without a registered name neither happens.
void StatusNotifierItem::MenuChanged() {
  if (registered_) menu_->Refresh(bus_);
}

// Asks the bus daemon and waits for its answer. Without a connection there is no interface to ask,
// and a failed query reads as false.
bool StatusNotifierItem::WatcherPresent(const QDBusConnection& bus) {
  const QDBusConnectionInterface* iface = bus.isConnected() ? bus.interface() : nullptr;
  return iface != nullptr && iface->isServiceRegistered(QString::fromLatin1(kWatcherService));
}

}  // namespace stampix
