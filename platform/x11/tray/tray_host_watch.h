#pragma once

#include <xcb/xcb.h>

#include <QDBusServiceWatcher>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>

namespace stampix {

// Tells when a tray host comes up after the program started, or comes back
// after a restart: an XEmbed tray taking the _NET_SYSTEM_TRAY_S<screen>
// selection (its MANAGER message on the root) or a StatusNotifierWatcher
// appearing on the session bus, also on a session bus that was restarted
// (see TrayBus). Qt's tray icon does none of this by itself.
class TrayHostWatch {
 public:
  // onHostAppeared runs from the event loop, once for a burst of signs (a
  // panel that hosts both kinds raises both).
  explicit TrayHostWatch(std::function<void()> onHostAppeared);
  ~TrayHostWatch();
  TrayHostWatch(const TrayHostWatch&) = delete;
  TrayHostWatch& operator=(const TrayHostWatch&) = delete;

  // Whether a tray host is there now: a StatusNotifierWatcher on the
  // session bus or an owner of the XEmbed tray selection. The same test
  // that picks the kind of icon.
  static bool HostPresent();

 private:
  void WatchBus();
  void ReconnectBus();
  void WatchXEmbed();
  void ReadX();

  std::function<void()> onHostAppeared_;
  QTimer settle_;
  QTimer reconnect_;  // runs only while the session bus is lost
  bool busLostReported_ = false;
  std::unique_ptr<QDBusServiceWatcher> watcher_;
  xcb_connection_t* connection_ = nullptr;
  xcb_atom_t manager_ = XCB_ATOM_NONE;
  xcb_atom_t selection_ = XCB_ATOM_NONE;
  std::unique_ptr<QSocketNotifier> readable_;
};

}  // namespace stampix
