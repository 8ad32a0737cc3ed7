#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/tracker/window_text.h"
#include "platform/x11/x11_display.h"

namespace stampix {

// One title property as the window holds it, kept byte for byte so that a
// restore can put back exactly what was there.
struct TitleProperty {
  bool present = false;
  xcb_atom_t type = XCB_ATOM_NONE;
  std::uint8_t format = 0;
  std::string bytes;

  bool operator==(const TitleProperty&) const = default;
};

struct TitleProperties {
  TitleProperty netWmName;  // _NET_WM_NAME
  TitleProperty wmName;     // WM_NAME

  bool operator==(const TitleProperties&) const = default;
};

// Window text over X11. The foreground window is the root's
// _NET_ACTIVE_WINDOW while a window manager runs, else the input focus's
// top-level window. Captions come from _NET_WM_NAME, else WM_NAME.
// Everything read is cached and invalidated by PropertyNotify and
// DestroyNotify, so a tick in which nothing changed makes no round trip.
class X11WindowText final : public WindowText {
 public:
  explicit X11WindowText(X11Display& display);

  WindowHandle GetForegroundWindow() override;
  std::int32_t GetWindowTextLength(WindowHandle window) override;
  std::u16string GetWindowText(WindowHandle window, std::int32_t count) override;
  void ReadWindowText(WindowHandle window, std::int32_t count, std::u16string& text) override;
  // Writes _NET_WM_NAME and WM_NAME as UTF8_STRING. Writing back the caption
  // the window had before its first stamp puts its original properties back
  // (and removes one it did not have).
  bool SetWindowText(WindowHandle window, const std::u16string& text) override;
  // The window id while the window exists, 0 once it is gone.
  std::uint64_t WindowIdentity(WindowHandle window) override;

  bool ConnectionBroken() const { return display_.Broken(); }
  // Reads what the server has sent; false once the connection is broken.
  bool PumpEvents();
  int ConnectionFd() const { return xcb_get_file_descriptor(connection_); }
  // The event loop calls PumpEvents whenever ConnectionFd is readable: a
  // tick then takes only the events xcb already queued, saving a read of the
  // socket (a system call) per tick.
  void SetSocketWatchedByEventLoop(bool watched) { socketWatched_ = watched; }
  // Whether an event since the last call changed what a tick reads: the
  // foreground window, or the caption or existence of a window read before.
  bool TakeTrackerNews() { return std::exchange(trackerNews_, false); }
  // Whether foreground changes come as events (_NET_ACTIVE_WINDOW of a
  // running window manager); the input focus without one moves unreported.
  bool ForegroundReported() const { return wmKnown_ && wmCheckWindow_ != XCB_WINDOW_NONE; }
  // Requests that waited for a reply so far (for tests and benchmarks).
  std::uint64_t round_trips() const { return roundTrips_; }

 private:
  struct CachedWindow {
    bool exists = true;
    bool fresh = false;
    TitleProperties properties;
    std::u16string caption;
  };
  // A window we stamped: its properties from before, and the caption we
  // wrote last (to tell our own stamp from a rename by its program).
  struct StampedWindow {
    TitleProperties original;
    std::u16string originalCaption;
    TitleProperty written;
    std::u16string writtenCaption;
  };

  void DrainEvents(bool readSocket);
  void HandleEvent(const xcb_generic_event_t& event);
  void MarkGone(xcb_window_t window);
  void RefreshWindowManager();
  void RefreshActiveWindow();
  WindowHandle FocusedTopLevel();
  CachedWindow* Lookup(WindowHandle window);
  std::optional<TitleProperties> ReadTitleProperties(xcb_window_t window);
  std::u16string Decode(const TitleProperty& property) const;
  std::u16string CaptionOf(WindowHandle window, const TitleProperties& properties) const;
  TitleProperty Utf8Property(const std::u16string& text) const;
  void WriteProperty(xcb_window_t window, xcb_atom_t name, const TitleProperty& property);
  void PruneCache(WindowHandle keep);

  X11Display& display_;
  xcb_connection_t* connection_;
  const X11Atoms& atoms_;
  std::uint64_t roundTrips_ = 0;

  bool wmKnown_ = false;
  xcb_window_t wmCheckWindow_ = XCB_WINDOW_NONE;  // 0 while no window manager runs
  bool activeKnown_ = false;
  bool socketWatched_ = false;
  bool trackerNews_ = false;
  WindowHandle active_ = 0;
  xcb_window_t lastFocus_ = XCB_WINDOW_NONE;
  WindowHandle lastFocusTopLevel_ = 0;

  std::unordered_map<WindowHandle, CachedWindow> windows_;
  std::unordered_map<WindowHandle, StampedWindow> stamped_;
};

}  // namespace stampix
