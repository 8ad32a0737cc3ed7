/*
 * Serves a flat menu over D-Bus: a callback supplies the entries, a snapshot of them is kept, and
 * hosts see them as items numbered from 1 under a root numbered 0. Incoming calls enter through
 * handleMessage, which makes sure a snapshot exists before it picks a handler by member name.
 * Opening the menu or reading it from the root takes a new snapshot, and a difference raises the
 * revision. Refresh and the about-to-show calls also announce a difference by signals, while
 * GetLayout carries it in its reply. Clicks are answered first and carried out later by the event
 * loop.
 */
#include "platform/qt/tray/dbus_menu.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

#include "platform/qt/tray/dbus_properties.h"
#include "platform/qt/tray/dbus_types.h"

namespace stampix {

namespace {

constexpr const char* kInterface = "com.canonical.dbusmenu";
constexpr int kRootId = 0;
constexpr unsigned kDbusMenuVersion = 3;

// The signatures have to agree with what the handlers read and stream. GetLayout, for one, answers
// with the revision and then a single (ia{sv}av): an item's id, its properties and its children.
const char kIntrospection[] = R"xml(<interface name="com.canonical.dbusmenu">
  <property name="Version" type="u" access="read"/>
  <property name="TextDirection" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="IconThemePath" type="as" access="read"/>
  <method name="GetLayout">
    <arg type="i" name="parentId" direction="in"/>
    <arg type="i" name="recursionDepth" direction="in"/>
    <arg type="as" name="propertyNames" direction="in"/>
    <arg type="u" name="revision" direction="out"/>
    <arg type="(ia{sv}av)" name="layout" direction="out"/>
  </method>
  <method name="GetGroupProperties">
    <arg type="ai" name="ids" direction="in"/>
    <arg type="as" name="propertyNames" direction="in"/>
    <arg type="a(ia{sv})" name="properties" direction="out"/>
  </method>
  <method name="GetProperty">
    <arg type="i" name="id" direction="in"/>
    <arg type="s" name="name" direction="in"/>
    <arg type="v" name="value" direction="out"/>
  </method>
  <method name="Event">
    <arg type="i" name="id" direction="in"/>
    <arg type="s" name="eventId" direction="in"/>
    <arg type="v" name="data" direction="in"/>
    <arg type="u" name="timestamp" direction="in"/>
  </method>
  <method name="EventGroup">
    <arg type="a(isvu)" name="events" direction="in"/>
    <arg type="ai" name="idErrors" direction="out"/>
  </method>
  <method name="AboutToShow">
    <arg type="i" name="id" direction="in"/>
    <arg type="b" name="needUpdate" direction="out"/>
  </method>
  <method name="AboutToShowGroup">
    <arg type="ai" name="ids" direction="in"/>
    <arg type="ai" name="updatesNeeded" direction="out"/>
    <arg type="ai" name="idErrors" direction="out"/>
  </method>
  <signal name="ItemsPropertiesUpdated">
    <arg type="a(ia{sv})" name="updatedProps" direction="out"/>
    <arg type="a(ias)" name="removedProps" direction="out"/>
  </signal>
  <signal name="LayoutUpdated">
    <arg type="u" name="revision" direction="out"/>
    <arg type="i" name="parent" direction="out"/>
  </signal>
  <signal name="ItemActivationRequested">
    <arg type="i" name="id" direction="out"/>
    <arg type="u" name="timestamp" direction="out"/>
  </signal>
</interface>
)xml";

// QtDBus delivers an array of ints still packed in a QDBusArgument, which qdbus_cast unpacks; a
// plain variant conversion would not.
QList<int> IntList(const QVariant& value) { return qdbus_cast<QList<int>>(value); }

// Only the asked properties, when a host names any.
QVariantMap Filtered(const QVariantMap& properties, const QStringList& names) {
  if (names.isEmpty()) return properties;
  QVariantMap kept;
  for (const QString& name : names) {
    // A name the item does not have is left out without an error.
    if (properties.contains(name)) kept.insert(name, properties.value(name));
  }
  return kept;
}

}  // namespace

DbusMenu::DbusMenu(std::function<std::vector<MenuEntry>()> entries, std::function<void(int)> chosen)
    : build_(std::move(entries)), chosen_(std::move(chosen)) {}

// Returns true for the first build too, but raises the revision only when an earlier build is
// replaced by different entries. A caller that signals on true must therefore know that a build
// came before.
bool DbusMenu::Rebuild() {
  std::vector<MenuEntry> entries = build_();
  const bool changed = !built_ || entries != entries_;
  entries_ = std::move(entries);
  if (changed && built_) ++revision_;
  built_ = true;
  return changed;
}

void DbusMenu::EnsureBuilt() {
  if (!built_) Rebuild();
}

// Turns Qt's mnemonic marks into those of the menu protocol, where an underscore marks the access
// key and a doubled one stands for itself. "&Stop && save_all" becomes "_Stop & save__all": the
// first ampersand marks S, the pair shrinks to one, and the underscore is doubled.
QString DbusMenu::DbusLabel(const QString& label) {
  QString out;
  for (qsizetype i = 0; i < label.size(); ++i) {
    const QChar c = label.at(i);
    if (c == u'&') {
      if (i + 1 < label.size() && label.at(i + 1) == u'&') {
        out += u'&';
        ++i;
      } else {
        out += u'_';
      }
    } else if (c == u'_') {
      out += QStringLiteral("__");
    } else {
      out += c;
    }
  }
  return out;
}

// The id must have passed Valid against the present entries, as nothing is checked here. Item ids
// are positions plus one, so id 1 reads entries_[0].
QVariantMap DbusMenu::ItemProperties(int id) const {
  QVariantMap properties;
  if (id == kRootId) {
    properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    return properties;
  }
  const MenuEntry& entry = entries_[static_cast<std::size_t>(id - 1)];
  if (entry.separator) {
    properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
    properties.insert(QStringLiteral("visible"), true);
    return properties;
  }
  properties.insert(QStringLiteral("label"), DbusLabel(entry.label));
  properties.insert(QStringLiteral("enabled"), entry.enabled);
  properties.insert(QStringLiteral("visible"), true);
  // Only checkable entries carry the toggle properties, so a host draws no check box beside plain
  // commands.
  if (entry.checkable) {
    properties.insert(QStringLiteral("toggle-type"), QStringLiteral("checkmark"));
    properties.insert(QStringLiteral("toggle-state"), entry.checked ? 1 : 0);
  }
  return properties;
}

QVariantMap DbusMenu::Properties() {
  return {{QStringLiteral("Version"), QVariant::fromValue(kDbusMenuVersion)},
          {QStringLiteral("TextDirection"), QStringLiteral("ltr")},
          {QStringLiteral("Status"), QStringLiteral("normal")},
          {QStringLiteral("IconThemePath"), QStringList()}};
}

void DbusMenu::Refresh(const QDBusConnection& connection) {
  // Both are saved before Rebuild overwrites them: the old entries to compare with, and whether a
  // build existed, since a first build returns true as well.
  const std::vector<MenuEntry> before = entries_;
  const bool wasBuilt = built_;
  // A host that never asked has nothing to refresh.
  if (Rebuild() && wasBuilt) TellChanged(connection, before);
}

// Expects entries_ and revision_ to be the new ones already. With an unchanged count, each
// differing position is sent as a property update: if only entries_[2] differs, item 3 alone is
// listed. With another count the positions no longer pair up, so just the layout signal goes out.
void DbusMenu::TellChanged(const QDBusConnection& connection,
                           const std::vector<MenuEntry>& before) {
  if (before.size() == entries_.size()) {
    MenuItemPropertiesList updated;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i] == before[i]) continue;
      const int id = static_cast<int>(i) + 1;
      updated.append({id, ItemProperties(id)});
    }
    QDBusMessage signal =
        QDBusMessage::createSignal(QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                   QStringLiteral("ItemsPropertiesUpdated"));
    signal << QVariant::fromValue(updated) << QVariant::fromValue(MenuItemPropertyNamesList());
    connection.send(signal);
  }
  // Hosts that keep a copy of the layout refresh it only on a new revision.
  QDBusMessage layout = QDBusMessage::createSignal(
      QString::fromLatin1(kPath), QString::fromLatin1(kInterface), QStringLiteral("LayoutUpdated"));
  // Naming the root as parent declares the whole menu stale.
  layout << revision_ << kRootId;
  connection.send(layout);
}

QString DbusMenu::introspect(const QString& /*path*/) const {
  return QString::fromLatin1(kIntrospection);
}

// Ids hold for the present snapshot only: with three entries, 0 to 3 are valid, and 3 stops being
// so once an entry goes.
bool DbusMenu::Valid(int id) const {
  return id >= kRootId && id <= static_cast<int>(entries_.size());
}

// False means that nothing was sent from here, and QtDBus then answers the caller with an error.
// The handlers keep to this too: a known member with the wrong number of arguments falls through
// to false.
bool DbusMenu::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  EnsureBuilt();
  if (IsPropertiesCall(message)) return AnswerPropertiesCall(message, connection, Properties());
  const QString member = message.member();
  if (member == u"GetLayout" || member == u"GetGroupProperties" || member == u"GetProperty") {
    return HandleLayout(message, connection);
  }
  if (member == u"Event" || member == u"EventGroup") return HandleEvents(message, connection);
  if (member == u"AboutToShow" || member == u"AboutToShowGroup") {
    return HandleAboutToShow(message, connection);
  }
  return false;
}

bool DbusMenu::HandleLayout(const QDBusMessage& message, const QDBusConnection& connection) {
  const QString member = message.member();
  const QList<QVariant> args = message.arguments();
  if (member == u"GetLayout" && args.size() == 3) {
    const int parent = args.at(0).toInt();
    const QStringList names = args.at(2).toStringList();
    if (!Valid(parent)) {
      connection.send(message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("no item")));
      return true;
    }
    // The whole menu is what a host shows: built as it stands now.
    if (parent == kRootId) Rebuild();
    MenuLayoutItem layout{parent, Filtered(ItemProperties(parent), names), {}};
    // The menu is flat: only the root has children, and a depth of 0 asks
    // for none.
    if (parent == kRootId && args.at(1).toInt() != 0) {
      // A depth of 1 and one of -1, for no limit, give the same list, as the children have none of
      // their own.
      for (std::size_t i = 0; i < entries_.size(); ++i) {
        const int id = static_cast<int>(i) + 1;
        layout.children.append({id, Filtered(ItemProperties(id), names), {}});
      }
    }
    QDBusMessage reply = message.createReply();
    // Read after the rebuild above, so that the revision belongs to the layout sent with it.
    reply << revision_ << QVariant::fromValue(layout);
    connection.send(reply);
    return true;
  }
  if (member == u"GetGroupProperties" && args.size() == 2) {
    const QStringList names = args.at(1).toStringList();
    MenuItemPropertiesList list;
    for (int id : IntList(args.at(0))) {
      // Ids that are not in the menu are skipped, so the answer can be shorter than the request.
      if (Valid(id)) list.append({id, Filtered(ItemProperties(id), names)});
    }
    connection.send(message.createReply(QVariant::fromValue(list)));
    return true;
  }
  if (member == u"GetProperty" && args.size() == 2) {
    const int id = args.at(0).toInt();
    // An unknown id gives an empty map and so ends in the same error as an unknown name.
    const QVariantMap properties = Valid(id) ? ItemProperties(id) : QVariantMap();
    const QString name = args.at(1).toString();
    if (!properties.contains(name)) {
      connection.send(
          message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such property")));
      return true;
    }
    // The signature promises a variant; without the QDBusVariant the bare string, bool or int
    // would be sent.
    connection.send(message.createReply(QVariant::fromValue(QDBusVariant(properties.value(name)))));
    return true;
  }
  return false;
}

// The answer goes out first, the command runs afterwards from the event
// loop, so that a host never waits on the window the command opens.
bool DbusMenu::HandleEvents(const QDBusMessage& message, const QDBusConnection& connection) {
  const QString member = message.member();
  const QList<QVariant> args = message.arguments();
  QList<int> clicked;
  QList<int> errors;
  // Sorts one event: an unknown id is an error, a click on an item is kept for later, and anything
  // else, such as a hover or a click on the root, is accepted without effect.
  const auto take = [&](int id, const QString& eventId) {
    if (!Valid(id)) {
      errors.append(id);
    } else if (id != kRootId && eventId == u"clicked") {
      clicked.append(id);
    }
  };
  if (member == u"Event" && args.size() == 4) {
    take(args.at(0).toInt(), args.at(1).toString());
    // A single event reports a bad id as a D-Bus error; a group instead returns the bad ids as a
    // list and still runs its good clicks.
    if (!errors.isEmpty()) {
      connection.send(message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("no item")));
      return true;
    }
    connection.send(message.createReply());
  } else if (member == u"EventGroup" && args.size() == 1) {
    // Const, so that beginStructure and its companions resolve to the overloads that read; the
    // non-const ones write.
    const QDBusArgument events = args.at(0).value<QDBusArgument>();
    events.beginArray();
    while (!events.atEnd()) {
      int id = 0;
      QString eventId;
      QDBusVariant data;
      uint timestamp = 0;
      events.beginStructure();
      // The fields have to be taken in the order of (isvu), including the data and the timestamp,
      // which are not used further.
      events >> id >> eventId >> data >> timestamp;
      events.endStructure();
      take(id, eventId);
    }
    events.endArray();
    connection.send(message.createReply(QVariant::fromValue(errors)));
  } else {
    return false;
  }
  for (int id : clicked) {
    // Back from item id to position: a click on item 3 calls chosen_(2). With this object as
    // context, a queued call is dropped if the object is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, id] { chosen_(id - 1); }, Qt::QueuedConnection);
  }
  return true;
}

bool DbusMenu::HandleAboutToShow(const QDBusMessage& message, const QDBusConnection& connection) {
  const QString member = message.member();
  const QList<QVariant> args = message.arguments();
  // Copied before any rebuild, for TellChanged to compare with. EnsureBuilt has already run, so a
  // true from Rebuild below means a real difference.
  const std::vector<MenuEntry> before = entries_;
  if (member == u"AboutToShow" && args.size() == 1) {
    // The menu opens now: built anew, so that it names the window in front.
    const bool changed = args.at(0).toInt() == kRootId && Rebuild();
    // Any id other than the root gets false without a rebuild, as items have no submenu to
    // prepare.
    connection.send(message.createReply(changed));
    // xfce4-panel (libdbusmenu) takes the new items from the signals only.
    if (changed) TellChanged(connection, before);
    return true;
  }
  if (member == u"AboutToShowGroup" && args.size() == 1) {
    QList<int> updates;
    QList<int> errors;
    // With three entries, ids 0 and 7 put 7 among the errors, and 0 among the updates only if the
    // rebuild found a difference.
    for (int id : IntList(args.at(0))) {
      if (!Valid(id)) {
        errors.append(id);
      } else if (id == kRootId && Rebuild()) {
        updates.append(id);
      }
    }
    QDBusMessage reply = message.createReply();
    reply << QVariant::fromValue(updates) << QVariant::fromValue(errors);
    connection.send(reply);
    // One round of signals after the reply covers the whole group, measured against the entries
    // from before the first rebuild.
    if (!updates.isEmpty()) TellChanged(connection, before);
    return true;
  }
  return false;
}

}  // namespace stampix
