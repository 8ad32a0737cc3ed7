#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/recovery/native_titles.h"
#include "core/tracker/window_text.h"
#include "platform/xcb/x11_display.h"
#include "platform/xcb/x11_title_properties.h"
#include "platform/xcb/xcb_reply.h"

namespace stampix {

// Window text over X11.
//
// Foreground: the client window named by the root's _NET_ACTIVE_WINDOW while
// a window manager runs, else the client holding the input focus. A client
// is the window carrying WM_STATE (ICCCM), looked for up from the window
// named and then down from its top-level (a frame of a window manager
// without EWMH); a top-level without any is taken as it is. Roots and the
// window manager's check window are never the foreground.
//
// Caption: _NET_WM_NAME and WM_NAME are one caption, _NET_WM_NAME first.
// A stamp goes only into the properties the window has (a window with only
// WM_NAME gets WM_NAME alone, as STRING or COMPOUND_TEXT), and a restore
// puts their bytes back exactly. When the window's program renames it
// through either property, or deletes one, the other gives up our stamp at
// once: no property is left holding one.
//
// What is read of the window in front (and of windows holding a stamp) is
// cached and invalidated by PropertyNotify and DestroyNotify; no other
// window is watched, so none wakes this process. The echo of our own
// writes is told by its sequence number and costs no read. Each write goes
// out in one flushed batch with a server grab and a read of the title it
// replaces: no reply is ever waited for under the grab, so a stopped or
// descheduled Stampix cannot hold the server, and a rename that comes just
// before the write is never lost.
class X11WindowText final : public WindowText, public NativeTitles {
 public:
  explicit X11WindowText(X11Display& display);

  WindowHandle GetForegroundWindow() override;
  std::int32_t GetWindowTextLength(WindowHandle window) override;
  std::u16string GetWindowText(WindowHandle window, std::int32_t count) override;
  void ReadWindowText(WindowHandle window, std::int32_t count, std::u16string& text) override;
  // Writing back the caption the window had before its first stamp puts
  // its original properties back. False when the window is gone, or when
  // its program renamed it just before: then nothing is written, and the
  // caption reads as the text asked for until the next GetForegroundWindow,
  // after which it reads as the program's new one.
  //
  // A window that shows our stamp already gets the next one without a
  // wait: the reads made under the same grab just before the write are
  // looked at when their answer comes in with the next events. Should they
  // show that the program renamed its window in between, its title goes
  // back into each property that still shows the stamp, becomes the
  // window's own caption, and TakeTrackerEvent reports it.
  WriteResult SetWindowText(WindowHandle window, const std::u16string& text) override;
  // The window id while the window exists, 0 once it is gone.
  std::uint64_t WindowIdentity(WindowHandle window) override;

  // Both title properties, raw.
  std::string OwnTitleRecord(WindowHandle window) override;
  // Writes the recorded properties into each title property that shows
  // the window's caption now, and deletes one the window did not have.
  bool RestoreTitleRecord(WindowHandle window, std::string_view record) override;

  bool ConnectionBroken() const { return display_.Broken(); }
  // Reads what the server has sent; false once the connection is broken.
  bool PumpEvents();
  int ConnectionFd() const { return xcb_get_file_descriptor(connection_); }
  // The event loop calls PumpEvents whenever ConnectionFd is readable (or
  // a moment later, right after a write): a tick then takes only the events
  // xcb already queued, saving a read of the socket (a system call) per tick.
  void SetSocketWatchedByEventLoop(bool watched) { socketWatched_ = watched; }
  // Sees every event read, before the window text acts on it; empty for none.
  void SetEventObserver(std::function<void(const xcb_generic_event_t&)> observer) {
    eventObserver_ = std::move(observer);
  }

  // True once after an event came in that the next tick acts on: the
  // foreground window changed (or the window manager came or went), the
  // program of the foreground or a stamped window changed its title, or such
  // a window was destroyed. Our own writes coming back do not count. Events
  // that a tick's GetForegroundWindow takes in are that tick's and clear it.
  // An event loop runs a tick at once when PumpEvents leaves this true; it
  // asks again after each tick too, since xcb may have queued events while
  // the tick waited for a reply, where the socket notifier does not see them.
  // Without a window manager a change of the input focus sends no event.
  bool TakeTrackerEvent();

  // Whether foreground changes come as events (_NET_ACTIVE_WINDOW of a
  // running window manager); the input focus without one moves unreported.
  bool ForegroundReported() const { return wmKnown_ && wmCheckWindow_ != XCB_WINDOW_NONE; }

  // Requests that waited for a reply so far, and server grabs (for tests
  // and benchmarks).
  std::uint64_t round_trips() const { return roundTrips_; }
  std::uint64_t server_grabs() const { return serverGrabs_; }
  // Stamps sent without a wait whose check has not been looked at yet.
  std::size_t checks_pending() const;
  // Title properties written so far: a tick that wrote has echoes coming.
  std::uint64_t writes() const { return writes_; }

 private:
  enum Part : std::size_t { kNetWmName, kWmName, kParts };

  struct CachedWindow {
    bool exists = true;
    bool fresh = false;
    // As the server holds them, as far as we know: after our write, what
    // we wrote.
    TitleProperties properties;
    std::u16string caption;
    // Low 16 bits of the sequence numbers of our writes whose
    // PropertyNotify has not come back yet.
    std::array<std::vector<std::uint16_t>, kParts> echoes;
    // A stamp sent without waiting (see SetWindowText): the reads made
    // under its grab just before it, to be held against what we believed.
    struct Check {
      TitleProperties believed;
      TitleProperties written;
      std::array<xcb_get_property_cookie_t, kParts> cookies{};
      std::array<XcbPtr<xcb_get_property_reply_t>, kParts> replies;
      std::array<bool, kParts> answered{};
    };
    std::optional<Check> check;
  };
  // A window we stamped: its own properties, to give back, and which of
  // its properties hold our stamp.
  struct StampedWindow {
    TitleProperties own;
    std::u16string ownCaption;
    std::array<bool, kParts> held{};
  };

  void DrainEvents(bool readSocket);
  void HandleEvent(const xcb_generic_event_t& event);
  void MarkGone(xcb_window_t window);
  bool ConcernsTracker(xcb_window_t window) const;
  void RefreshWindowManager();
  void RefreshActiveWindow();
  WindowHandle FocusedClient();
  WindowHandle ClientOf(xcb_window_t window);
  // Up from the window named: the nearest window with WM_STATE (set in
  // client), else the top-level it is under; 0 when there is none.
  xcb_window_t ClimbToClient(xcb_window_t window, WindowHandle& client);
  // Down from a top-level: the first window with WM_STATE, 0 for none.
  WindowHandle SearchBelow(xcb_window_t topLevel);
  bool HasWmState(const std::vector<xcb_window_t>& windows, xcb_window_t& found);
  // A read takes what is known; a write first waits for the check of the
  // stamp before it, if one is still out.
  enum class Purpose { kRead, kWrite };
  CachedWindow* Lookup(WindowHandle window, Purpose purpose = Purpose::kRead);
  // What a read of the window's caption gave last, without looking anew;
  // none for a window not read yet.
  std::optional<std::u16string> CaptionLastRead(WindowHandle window) const;
  xcb_atom_t NameOf(std::size_t part) const;
  // Whether the reads that check a stamp sent without waiting take both
  // properties whole.
  static bool FitsOneCheck(const TitleProperties& properties);
  std::optional<TitleProperties> ReadTitleProperties(xcb_window_t window);
  // Reads both title properties (no grab); marks the window gone when it is.
  std::optional<TitleProperties> ReadOrMarkGone(xcb_window_t window);
  bool TakeIn(WindowHandle window, CachedWindow& cached, const TitleProperties& now);
  std::u16string Decode(const TitleProperty& property) const;
  std::u16string CaptionOf(const TitleProperties& properties) const;
  TitleProperty Encode(Part part, const std::u16string& text, const TitleProperty& like) const;
  void Write(xcb_window_t window, CachedWindow& cached, Part part, const TitleProperty& property);
  void SendStamp(xcb_window_t window, CachedWindow& cached, const std::u16string& text);
  // The two halves of a checked write: the window's own titles back, or the
  // stamp into each title it holds (which it starts to hold on a first stamp).
  void WriteOwnTitles(WindowHandle window, CachedWindow& cached, const StampedWindow& record);
  void WriteStampTitles(WindowHandle window, CachedWindow& cached, const std::u16string& text);
  WriteOutcome SentOutcome() const;
  bool CheckAnswered(CachedWindow::Check& check, bool wait);
  void SettleCheck(WindowHandle window, CachedWindow& cached, bool wait);
  void SettleChecks();
  void DropCheck(CachedWindow& cached);
  void GiveBackRename(WindowHandle window, CachedWindow& cached, const CachedWindow::Check& check,
                      const TitleProperties& before);
  // Writes to a window go out as one batch: the first Write sends a server
  // grab and reads of both title properties, SendWrites the ungrab, and
  // all of it leaves in one flush. The reads become the window's check,
  // held against what was believed to be there (`believed`, by default the
  // cache) once their answer is in.
  void BeginWrites(xcb_window_t window, const TitleProperties& believed);
  void SendWrites();
  struct OpenWrites {
    xcb_window_t window;
    CachedWindow::Check check;
  };
  // Only the window in front is watched: every other one loses its event
  // selection and its cache entry, and is read afresh when it comes back.
  void ReleaseBackgroundWindows(WindowHandle foreground);

  X11Display& display_;
  xcb_connection_t* connection_;
  const X11Atoms& atoms_;
  std::uint64_t roundTrips_ = 0;
  std::uint64_t serverGrabs_ = 0;
  std::uint64_t writes_ = 0;

  bool wmKnown_ = false;
  xcb_window_t wmCheckWindow_ = XCB_WINDOW_NONE;  // 0 while no window manager runs
  bool activeKnown_ = false;
  bool socketWatched_ = false;
  std::function<void(const xcb_generic_event_t&)> eventObserver_;
  bool trackerEvent_ = false;
  WindowHandle active_ = 0;
  WindowHandle lastForeground_ = 0;
  xcb_window_t lastFocus_ = XCB_WINDOW_NONE;
  WindowHandle lastFocusClient_ = 0;
  // What reads of a window give until the next GetForegroundWindow: a
  // stamp not written because its window's program renamed it first, or one
  // sent without a wait. The tracker takes the read right after a write as
  // its stamp as the window received it; a rename found meanwhile must not
  // look like that, and is seen from the next tick on.
  std::optional<std::pair<WindowHandle, std::u16string>> justWritten_;

  std::unordered_map<WindowHandle, CachedWindow> windows_;
  std::unordered_map<WindowHandle, StampedWindow> stamped_;
  // The batch of writes sent so far, until SendWrites.
  std::optional<OpenWrites> openWrites_;
};

}  // namespace stampix
