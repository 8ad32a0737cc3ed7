/*
 * Checks that a DbusMenu answers com.canonical.dbusmenu calls correctly and that choices made over
 * the bus reach its callback. The fixture supplies the entries through a builder callback that
 * reads fixture fields, so a test changes a field, makes a call and compares the reply. Clicks
 * travel the other way: an event names an item id, and the second callback records the entry's
 * index, which is the id less one because id 0 is the root. Both ends share one thread, so replies
 * and choices need a running event loop. Two further tests cover label conversion and the grouping
 * of tray activations, and need no bus.
 */
#include "platform/qt/tray/dbus_menu.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <memory>
#include <vector>

#include "platform/qt/tray/dbus_types.h"
#include "platform/qt/tray/tray_presence.h"

namespace stampix {
namespace {

// (isvu): one event as a host sends it in EventGroup.
struct HostEvent {
  // These four members go out as i, s, v and u in this order. QtDBus works out the signature from
  // what operator<< writes, so a changed type or order changes the message a host would send.
  int id = 0;
  QString eventId;
  QDBusVariant data;
  uint timestamp = 0;
};

}  // namespace
}  // namespace stampix

// The macro specialises a template at global scope, which is why the namespaces are closed before
// it and opened again after. It has to come before the first use of HostEvent in a QVariant.
Q_DECLARE_METATYPE(stampix::HostEvent)

namespace stampix {
namespace {

// The structure calls make the four values one (isvu) struct. Without them they would be
// marshalled as four separate values, and a list of events would not have the type a(isvu).
QDBusArgument& operator<<(QDBusArgument& arg, const HostEvent& event) {
  arg.beginStructure();
  arg << event.id << event.eventId << event.data << event.timestamp;
  arg.endStructure();
  return arg;
}

// The tests only send events, but qDBusRegisterMetaType needs both directions. The order of
// reading must match the order of writing.
const QDBusArgument& operator>>(const QDBusArgument& arg, HostEvent& event) {
  arg.beginStructure();
  arg >> event.id >> event.eventId >> event.data >> event.timestamp;
  arg.endStructure();
  return arg;
}

// QCoreApplication keeps references to argc and argv, so these are static and outlive the call.
// The application is created on the first call and deliberately not deleted, so no destructor runs
// for it during static destruction at exit.
QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "dbus_menu_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return *app;
}

// The menu on a bus daemon of the test's own, called from a second
// connection as a tray host would.
class DbusMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    RegisterTrayDBusTypes();
    // With --nofork the daemon stays the process that QProcess started, so the kill in TearDown
    // reaches it. --print-address=1 writes the bus address to standard output, where it is read
    // below.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    ASSERT_TRUE(daemon_.waitForStarted(5000)) << "dbus-daemon (package dbus-daemon)";
    ASSERT_TRUE(daemon_.waitForReadyRead(5000));
    // The address is the first line printed; trimming takes off its line break, which is not part
    // of the address.
    const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();
    // QtDBus keeps connections by name, so two different names give two connections with their own
    // unique bus names. TearDown closes them by the same names.
    server_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(address, QStringLiteral("menu-server")));
    client_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(address, QStringLiteral("menu-host")));
    ASSERT_TRUE(server_->isConnected() && client_->isConnected());
    // The builder reads disableChecked_ and extra_ anew on each call, so a test can alter the menu
    // without touching the DbusMenu object.
    menu_ = std::make_unique<DbusMenu>(
        [this] {
          ++builds_;
          std::vector<MenuEntry> entries{
              {.label = QStringLiteral("&Disable"), .checkable = true, .checked = disableChecked_},
              {.label = QStringLiteral("&Options")},
              {.label = QStringLiteral("E&xit")}};
          // Extra entries follow the three fixed ones: the first has index 3 and therefore id 4.
          entries.insert(entries.end(), extra_.begin(), extra_.end());
          return entries;
        },
        [this](int index) { chosen_.push_back(index); });
    // The connection gets a bare pointer and does not own the menu, so menu_ has to live until the
    // path is unregistered.
    ASSERT_TRUE(server_->registerVirtualObject(QString::fromLatin1(DbusMenu::kPath), menu_.get()));
  }

  // Runs even when an assertion in SetUp failed, so server_ may still be null. The path is
  // unregistered while menu_ is alive, then both handles are dropped before the named connections
  // are closed, and the daemon goes last.
  void TearDown() override {
    if (server_) server_->unregisterObject(QString::fromLatin1(DbusMenu::kPath));
    server_.reset();
    client_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("menu-server"));
    QDBusConnection::disconnectFromBus(QStringLiteral("menu-host"));
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }

  // Waits for the answer with the event loop running: the menu lives on
  // this thread.
  QDBusMessage Call(const QString& method, const QList<QVariant>& args) {
    // The call is addressed to the server's unique name, so the menu needs no well-known service
    // name on this bus.
    QDBusMessage call =
        QDBusMessage::createMethodCall(server_->baseService(), QString::fromLatin1(DbusMenu::kPath),
                                       QStringLiteral("com.canonical.dbusmenu"), method);
    call.setArguments(args);
    // A call in plain Block mode would keep this thread from serving the menu and end in a
    // timeout. After 5000 ms the result is an error message, which callers see in its type.
    return client_->call(call, QDBus::BlockWithGui, 5000);
  }

  // Asks for the tree below parent, where depth -1 means all levels and an empty names list means
  // all properties. The reply holds the revision and then the item. On any other number of
  // arguments a default item comes back, so callers check the child count before indexing.
  MenuLayoutItem Layout(int parent, int depth, const QStringList& names) {
    const QDBusMessage reply =
        Call(QStringLiteral("GetLayout"), {parent, depth, QVariant::fromValue(names)});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    if (reply.arguments().size() != 2) return {};
    return qdbus_cast<MenuLayoutItem>(reply.arguments().at(1));
  }

  // Keeps the loop turning for at least 100 ms, so a choice delivered after the reply is still
  // recorded. It also gives an unwanted choice time to show up where a test expects none.
  void RunEvents() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  QProcess daemon_;
  std::unique_ptr<QDBusConnection> server_;
  std::unique_ptr<QDBusConnection> client_;
  std::unique_ptr<DbusMenu> menu_;
  bool disableChecked_ = false;
  // Entries below the three, as the platform's extra ones.
  std::vector<MenuEntry> extra_;
  // Counts runs of the builder, to tell a rebuild that changed nothing from no rebuild at all.
  int builds_ = 0;
  // Zero-based entry indexes in the order chosen: a click on id 3 adds 2.
  std::vector<int> chosen_;
};

TEST_F(DbusMenuTest, LayoutHoldsTheThreeItemsAndFollowsTheCheckMark) {
  MenuLayoutItem root = Layout(0, -1, {});
  EXPECT_EQ(root.id, 0);
  EXPECT_EQ(root.properties.value(QStringLiteral("children-display")).toString(), u"submenu");
  ASSERT_EQ(root.children.size(), 3);
  const QStringList labels{QStringLiteral("_Disable"), QStringLiteral("_Options"),
                           QStringLiteral("E_xit")};
  for (int i = 0; i < 3; ++i) {
    const MenuLayoutItem& item = root.children.at(i);
    EXPECT_EQ(item.id, i + 1);
    EXPECT_EQ(item.properties.value(QStringLiteral("label")).toString(), labels.at(i));
    // Of the three entries only the first is checkable, so the toggle type must be absent from the
    // others rather than present and empty.
    EXPECT_EQ(item.properties.contains(QStringLiteral("toggle-type")), i == 0) << i;
  }
  EXPECT_EQ(root.children.at(0).properties.value(QStringLiteral("toggle-state")).toInt(), 0);

  // Nothing tells the menu of this change, so the next layout shows state 1 only if the entries
  // are built again for it.
  disableChecked_ = true;
  root = Layout(0, -1, {});
  ASSERT_EQ(root.children.size(), 3);
  EXPECT_EQ(root.children.at(0).properties.value(QStringLiteral("toggle-state")).toInt(), 1);
}

// Depth 0 gives the root without children, depth 1 its direct children. A list of names restricts
// the properties to those named.
TEST_F(DbusMenuTest, LayoutKeepsToTheAskedDepthAndProperties) {
  EXPECT_TRUE(Layout(0, 0, {}).children.isEmpty());
  const MenuLayoutItem root = Layout(0, 1, {QStringLiteral("label")});
  ASSERT_EQ(root.children.size(), 3);
  EXPECT_EQ(root.children.at(0).properties.keys(), QStringList{QStringLiteral("label")});
  const MenuLayoutItem exit = Layout(3, -1, {});
  EXPECT_EQ(exit.id, 3);
  EXPECT_TRUE(exit.children.isEmpty());

  // Sent through Call because Layout itself expects a successful reply. Ids here run from 0 to 3,
  // so 9 must give an error.
  const QDBusMessage missing =
      Call(QStringLiteral("GetLayout"), {9, -1, QVariant::fromValue(QStringList())});
  EXPECT_EQ(missing.type(), QDBusMessage::ErrorMessage);
}

TEST_F(DbusMenuTest, BusPropertiesAnswerGetAndGetAllButNoUnknownName) {
  // Call is bound to the menu's own interface; this does the same for the standard properties
  // interface at the same path.
  const auto properties = [this](const QString& method, const QList<QVariant>& args) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(server_->baseService(), QString::fromLatin1(DbusMenu::kPath),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), method);
    call.setArguments(args);
    return client_->call(call, QDBus::BlockWithGui, 5000);
  };
  const QString iface = QStringLiteral("com.canonical.dbusmenu");
  const QDBusMessage all = properties(QStringLiteral("GetAll"), {iface});
  ASSERT_EQ(all.type(), QDBusMessage::ReplyMessage) << all.errorMessage().toStdString();
  ASSERT_EQ(all.arguments().size(), 1);
  const QVariantMap map = qdbus_cast<QVariantMap>(all.arguments().at(0));
  // QVariantMap keeps its keys sorted, so the expected names are in alphabetical order.
  EXPECT_EQ(map.keys(), (QStringList{QStringLiteral("IconThemePath"), QStringLiteral("Status"),
                                     QStringLiteral("TextDirection"), QStringLiteral("Version")}));
  EXPECT_EQ(map.value(QStringLiteral("Status")).toString(), u"normal");

  const QDBusMessage version =
      properties(QStringLiteral("Get"), {iface, QStringLiteral("Version")});
  ASSERT_EQ(version.type(), QDBusMessage::ReplyMessage) << version.errorMessage().toStdString();
  ASSERT_EQ(version.arguments().size(), 1);
  const QVariant value = qdbus_cast<QDBusVariant>(version.arguments().at(0)).variant();
  // toUInt would also convert a signed int, so the type is checked by itself: the value must
  // travel as u.
  EXPECT_EQ(value.metaType(), QMetaType::fromType<uint>());
  EXPECT_EQ(value.toUInt(), 3u);

  EXPECT_EQ(properties(QStringLiteral("Get"), {iface, QStringLiteral("Nothing")}).type(),
            QDBusMessage::ErrorMessage);
  // The name exists and can be read, yet writing it must be refused.
  EXPECT_EQ(
      properties(QStringLiteral("Set"), {iface, QStringLiteral("Status"),
                                         QVariant::fromValue(QDBusVariant(QStringLiteral("x")))})
          .type(),
      QDBusMessage::ErrorMessage);
}

TEST_F(DbusMenuTest, ClickedEventsChooseTheirItemOthersNothing) {
  const QVariant data = QVariant::fromValue(QDBusVariant(0));
  // A click on id 2 records index 1. The root, id 0, is a known item, so its events succeed but
  // choose nothing, while 9 and -1 are unknown and give errors. A hover on a known entry succeeds
  // without choosing it.
  struct Case {
    int id;
    const char* event;
    bool error;
    std::vector<int> chosen;
  } cases[] = {
      {2, "clicked", false, {1}}, {3, "clicked", false, {2}}, {1, "hovered", false, {}},
      {0, "opened", false, {}},   {0, "clicked", false, {}},  {9, "clicked", true, {}},
      {-1, "clicked", true, {}},
  };
  for (const Case& c : cases) {
    chosen_.clear();
    // The timestamp is written 0u so that it is sent as an unsigned value, as the event's
    // signature asks.
    const QDBusMessage reply =
        Call(QStringLiteral("Event"), {c.id, QString::fromLatin1(c.event), data, 0u});
    EXPECT_EQ(reply.type() == QDBusMessage::ErrorMessage, c.error) << c.id << c.event;
    RunEvents();
    EXPECT_EQ(chosen_, c.chosen) << c.id << c.event;
  }
}

TEST_F(DbusMenuTest, EventGroupChoosesTheKnownItemsAndNamesTheOthers) {
  // Both types have to be registered before the list is sent: the event for its own marshalling,
  // the list for the array around it.
  qDBusRegisterMetaType<HostEvent>();
  qDBusRegisterMetaType<QList<HostEvent>>();
  const QDBusVariant data(0);
  const QList<HostEvent> events{{3, QStringLiteral("clicked"), data, 0},
                                {8, QStringLiteral("clicked"), data, 0},
                                {0, QStringLiteral("opened"), data, 0},
                                {1, QStringLiteral("clicked"), data, 0}};
  const QDBusMessage reply = Call(QStringLiteral("EventGroup"), {QVariant::fromValue(events)});
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  ASSERT_EQ(reply.arguments().size(), 1);
  // Only the unknown id is reported back; it does not fail the group or stop the events after it.
  EXPECT_EQ(qdbus_cast<QList<int>>(reply.arguments().at(0)), QList<int>{8});
  RunEvents();
  // Ids 3 and 1 give indexes 2 and 0, in the order of the events and not of the menu.
  EXPECT_EQ(chosen_, (std::vector<int>{2, 0}));
}

TEST_F(DbusMenuTest, AboutToShowAndGetPropertyAnswerForKnownItems) {
  QDBusMessage reply = Call(QStringLiteral("AboutToShow"), {0});
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
  EXPECT_FALSE(reply.arguments().at(0).toBool());

  reply = Call(QStringLiteral("GetProperty"), {3, QStringLiteral("label")});
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(qdbus_cast<QDBusVariant>(reply.arguments().at(0)).variant().toString(), u"E_xit");
  // Item 2 exists but is not checkable, so it has no toggle state, and asking for one is an error
  // just as asking for an unknown item is.
  EXPECT_EQ(Call(QStringLiteral("GetProperty"), {2, QStringLiteral("toggle-state")}).type(),
            QDBusMessage::ErrorMessage);
  EXPECT_EQ(Call(QStringLiteral("GetProperty"), {7, QStringLiteral("label")}).type(),
            QDBusMessage::ErrorMessage);

  reply = Call(QStringLiteral("AboutToShowGroup"), {QVariant::fromValue(QList<int>{0, 1, 8})});
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
  ASSERT_EQ(reply.arguments().size(), 2);
  // The reply carries two lists: the ids whose layout needs an update, then the ids not found.
  // Here the second is checked.
  EXPECT_EQ(qdbus_cast<QList<int>>(reply.arguments().at(1)), QList<int>{8});
}

TEST_F(DbusMenuTest, SeparatorsAndDisabledEntriesAreExportedAsSuch) {
  // These become ids 4, 5 and 6.
  extra_ = {
      {.label = QString(), .separator = true},
      {.label = QStringLiteral("Don't stamp this program"), .checkable = true, .enabled = false},
      {.label = QStringLiteral("Start at &login"), .checkable = true, .checked = true}};
  const MenuLayoutItem root = Layout(0, -1, {});
  ASSERT_EQ(root.children.size(), 6);
  const QVariantMap separator = root.children.at(3).properties;
  EXPECT_EQ(separator.value(QStringLiteral("type")).toString(), u"separator");
  EXPECT_FALSE(separator.contains(QStringLiteral("label")));
  const QVariantMap skip = root.children.at(4).properties;
  EXPECT_FALSE(skip.value(QStringLiteral("enabled")).toBool());
  EXPECT_EQ(skip.value(QStringLiteral("toggle-state")).toInt(), 0);
  const QVariantMap login = root.children.at(5).properties;
  EXPECT_EQ(login.value(QStringLiteral("label")).toString(), u"Start at _login");
  EXPECT_TRUE(login.value(QStringLiteral("enabled")).toBool());
  EXPECT_EQ(login.value(QStringLiteral("toggle-state")).toInt(), 1);

  chosen_.clear();
  Call(QStringLiteral("Event"),
       {6, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
  RunEvents();
  // The separator takes an id and an index like any entry, so id 6 gives index 5, not 4.
  EXPECT_EQ(chosen_, std::vector<int>{5});
}

// The menu names the window in front as it opens: a host about to show it
// gets it built anew and is told when that changed it.
TEST_F(DbusMenuTest, AboutToShowBuildsTheMenuAnewAndSaysWhetherItChanged) {
  const QDBusMessage first =
      Call(QStringLiteral("GetLayout"), {0, -1, QVariant::fromValue(QStringList())});
  ASSERT_EQ(first.arguments().size(), 2);
  const uint revision = first.arguments().at(0).toUInt();
  // Taken after the layout call, which may run the builder too, so that the comparison below
  // counts only what AboutToShow causes.
  const int builds = builds_;
  QDBusMessage reply = Call(QStringLiteral("AboutToShow"), {0});
  EXPECT_FALSE(reply.arguments().at(0).toBool()) << "nothing changed";
  EXPECT_GT(builds_, builds) << "built anew all the same";

  extra_ = {{.label = QStringLiteral("Don't stamp gedit"), .checkable = true}};
  reply = Call(QStringLiteral("AboutToShow"), {0});
  EXPECT_TRUE(reply.arguments().at(0).toBool());
  const QDBusMessage after =
      Call(QStringLiteral("GetLayout"), {0, -1, QVariant::fromValue(QStringList())});
  ASSERT_EQ(after.arguments().size(), 2);
  EXPECT_GT(after.arguments().at(0).toUInt(), revision) << "a new revision";
  EXPECT_EQ(qdbus_cast<MenuLayoutItem>(after.arguments().at(1)).children.size(), 4);

  // The added entry has been reported already, so the check mark is the only change left. A
  // changed property must therefore count as well as a changed number of entries.
  disableChecked_ = true;
  reply = Call(QStringLiteral("AboutToShowGroup"), {QVariant::fromValue(QList<int>{0})});
  ASSERT_EQ(reply.arguments().size(), 2);
  EXPECT_EQ(qdbus_cast<QList<int>>(reply.arguments().at(0)), QList<int>{0});
}

// An underscore marks the access key in this protocol, so a literal one is doubled, while a
// doubled ampersand becomes a single literal one. A lone ampersand at the end still turns into an
// underscore.
TEST(DbusLabelTest, AccessKeyMarksBecomeUnderscores) {
  struct Case {
    const char* window;
    const char* dbus;
  } cases[] = {{"&Disable", "_Disable"},      {"E&xit", "E_xit"}, {"Save && quit", "Save & quit"},
               {"snake_case", "snake__case"}, {"plain", "plain"}, {"end&", "end_"}};
  for (const Case& c : cases) {
    EXPECT_EQ(DbusMenu::DbusLabel(QString::fromLatin1(c.window)), QString::fromLatin1(c.dbus))
        << c.window;
  }
}

// The pause is measured from the latest activation, accepted or not. With 400 ms, the one at 1600
// is refused although 600 ms have passed since the accepted 1000, because 1300 came only 300 ms
// before. A gap of exactly 400 still belongs to the burst, and 2000 after 1200 starts a new one.
TEST(ActivationBurstTest, OneClickPerBurstOfActivations) {
  struct Case {
    const char* name;
    std::vector<qint64> times;
    std::vector<bool> accepted;
  } cases[] = {
      {"single", {1000}, {true}},
      {"double click as two activations", {1000, 1150}, {true, false}},
      {"two clicks apart", {1000, 1600}, {true, true}},
      {"at the interval still one burst", {1000, 1400}, {true, false}},
      {"a burst goes on while it keeps coming",
       {1000, 1300, 1600, 1900},
       {true, false, false, false}},
      {"a new burst after a pause", {1000, 1200, 2000, 2100}, {true, false, true, false}},
  };
  for (const Case& c : cases) {
    // Accept remembers earlier times, so each case starts with a burst of its own.
    ActivationBurst burst(400);
    std::vector<bool> accepted;
    for (qint64 t : c.times) accepted.push_back(burst.Accept(t));
    EXPECT_EQ(accepted, c.accepted) << c.name;
  }
}

}  // namespace
}  // namespace stampix
