#include "platform/x11/tray/tray_host_watch.h"

#include <QDBusConnection>
#include <cstdio>
#include <string>

#include "core/log/log.h"
#include "platform/x11/tray/status_notifier_item.h"
#include "platform/x11/tray/tray_bus.h"
#include "platform/x11/xcb_reply.h"

namespace stampix {

namespace {

// Long enough to take a panel's XEmbed selection and its watcher as one.
constexpr int kSettleMs = 300;
// How often a lost session bus is looked for again; only while it is lost.
constexpr int kReconnectMs = 1000;

// The 0 asks the server to create an unknown atom, so a name can be watched before a panel has
// used it. A failed request gives XCB_ATOM_NONE.
xcb_atom_t Intern(xcb_connection_t* connection, const std::string& name) {
  XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Each X screen has its own tray selection: screen 0 gives _NET_SYSTEM_TRAY_S0.
std::string SelectionName(int screenNumber) {
  return "_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber);
}

bool XEmbedTrayOwned() {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  bool owned = false;
  // xcb_connect returns an object even on failure, which is why the disconnect below runs in both
  // cases.
  if (xcb_connection_has_error(connection) == 0) {
    const xcb_atom_t selection = Intern(connection, SelectionName(screenNumber));
    XcbPtr<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr));
    owned = selection != XCB_ATOM_NONE && reply && reply->owner != XCB_WINDOW_NONE;
  }
  xcb_disconnect(connection);
  return owned;
}

}  // namespace

bool TrayHostWatch::HostPresent() {
  return StatusNotifierItem::WatcherPresent(TrayBus::Current()) || XEmbedTrayOwned();
}

TrayHostWatch::TrayHostWatch(std::function<void()> onHostAppeared)
    : onHostAppeared_(std::move(onHostAppeared)) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  QObject::connect(&settle_, &QTimer::timeout, [this] {
    Log(LogEvent::kTrayHost, 0, u"a tray host appeared");
    onHostAppeared_();
  });

  reconnect_.setInterval(kReconnectMs);
  QObject::connect(&reconnect_, &QTimer::timeout, [this] { ReconnectBus(); });
  WatchBus();
  WatchXEmbed();
}

void TrayHostWatch::WatchBus() {
  QDBusConnection bus = TrayBus::Current();
  if (!bus.isConnected()) return;
  watcher_ = std::make_unique<QDBusServiceWatcher>(
      QString::fromLatin1(StatusNotifierItem::kWatcherService), bus,
      QDBusServiceWatcher::WatchForRegistration);
  QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceRegistered,
                   [this](const QString&) { settle_.start(); });
  // The bus going away (restarted in the session): libdbus's local signal
  // starts the search for the new one.
  bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
              QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"),
              &reconnect_, SLOT(start()));
}

void TrayHostWatch::ReconnectBus() {
  if (!busLostReported_) {
    std::fputs("stampix: the session bus went away; the tray icon comes back with it\n", stderr);
    busLostReported_ = true;
  }
  if (!TrayBus::Reconnect()) return;
  reconnect_.stop();
  busLostReported_ = false;
  std::fputs("stampix: connected to the session bus again\n", stderr);
  WatchBus();
  // The new bus may have its tray host already.
  if (StatusNotifierItem::WatcherPresent(TrayBus::Current())) settle_.start();
}

TrayHostWatch::~TrayHostWatch() {
  // The notifier must go before the disconnect closes the descriptor it watches.
  readable_.reset();
  if (connection_ != nullptr) xcb_disconnect(connection_);
}

// A connection of its own: the root's StructureNotify selection and the
// events it brings stay out of the title tracker's queue.
void TrayHostWatch::WatchXEmbed() {
  int screenNumber = 0;
  connection_ = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection_) != 0) {
    std::fputs("stampix: cannot watch for an XEmbed tray appearing\n", stderr);
    return;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  for (int i = 0; i < screenNumber && it.rem > 0; ++i) xcb_screen_next(&it);
  if (it.rem == 0) return;
  const xcb_window_t root = it.data->root;
  // Interning waits for replies and may read the socket, so it comes before events are selected:
  // one read into xcb's queue here would not wake the notifier.
  manager_ = Intern(connection_, "MANAGER");
  selection_ = Intern(connection_, SelectionName(screenNumber));
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  // MANAGER messages are sent to the root window for clients that selected StructureNotify on it.
  xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection_);
  readable_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                QSocketNotifier::Read);
  QObject::connect(readable_.get(), &QSocketNotifier::activated, [this] { ReadX(); });
}

void TrayHostWatch::ReadX() {
  // Empties the queue, because one read of the socket can bring in several events and those left
  // behind would not wake the notifier again.
  while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
    // The top bit marks events sent by another client, as MANAGER is: 161 masked gives 33,
    // XCB_CLIENT_MESSAGE.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) continue;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
    // ICCCM 2.8: a new selection owner announces itself with MANAGER, the
    // selection in data[1].
    if (message->type == manager_ && message->format == 32 &&
        message->data.data32[1] == selection_) {
      settle_.start();
    }
  }
  // A closed socket stays readable, so an enabled notifier would fire without end.
  if (xcb_connection_has_error(connection_) != 0) {
    // The server went away; the program's own connection reports that.
    readable_->setEnabled(false);
  }
}

}  // namespace stampix
