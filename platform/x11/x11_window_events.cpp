#include <algorithm>

#include "platform/x11/x11_window_text.h"
#include "platform/x11/xcb_reply.h"

namespace stampix {

namespace {

constexpr std::uint8_t kBadWindow = 3;

}  // namespace

void X11WindowText::DrainEvents(bool readSocket) {
  // One read of the socket at most: a second would only find it empty.
  for (bool read = readSocket;; read = false) {
    XcbPtr<xcb_generic_event_t> event{read ? xcb_poll_for_event(connection_)
                                           : xcb_poll_for_queued_event(connection_)};
    if (!event) {
      break;
    }
    HandleEvent(*event);
  }
  SettleChecks();
}

bool X11WindowText::PumpEvents() {
  DrainEvents(true);
  return !display_.Broken();
}

bool X11WindowText::TakeTrackerEvent() {
  DrainEvents(false);
  const bool seen = trackerEvent_;
  trackerEvent_ = false;
  return seen;
}

bool X11WindowText::ConcernsTracker(xcb_window_t window) const {
  return window != XCB_WINDOW_NONE && (window == lastForeground_ || stamped_.contains(window));
}

void X11WindowText::HandleEvent(const xcb_generic_event_t& event) {
  const std::uint8_t type = event.response_type & 0x7F;
  if (type == 0) {
    const auto& error = reinterpret_cast<const xcb_generic_error_t&>(event);
    if (error.error_code == kBadWindow) {
      MarkGone(error.resource_id);
    }
    return;
  }
  if (type == XCB_PROPERTY_NOTIFY) {
    const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    if (notify.window == display_.root()) {
      if (notify.atom == atoms_.netActiveWindow) {
        activeKnown_ = false;
        trackerEvent_ = true;
      } else if (notify.atom == atoms_.netSupportingWmCheck) {
        wmKnown_ = false;
        trackerEvent_ = true;
      }
      return;
    }
    const bool net = notify.atom == atoms_.netWmName;
    if (!net && notify.atom != XCB_ATOM_WM_NAME) {
      return;
    }
    const auto it = windows_.find(notify.window);
    if (it == windows_.end() || !it->second.exists) {
      return;
    }
    // Our own write coming back carries the sequence number of its request;
    // under the grab no other client's change can carry it.
    std::vector<std::uint16_t>& echoes = it->second.echoes[net ? kNetWmName : kWmName];
    if (const auto echo = std::find(echoes.begin(), echoes.end(), notify.sequence);
        echo != echoes.end()) {
      echoes.erase(echoes.begin(), echo + 1);
      return;
    }
    it->second.fresh = false;
    trackerEvent_ = trackerEvent_ || ConcernsTracker(notify.window);
    return;
  }
  if (type == XCB_DESTROY_NOTIFY) {
    const xcb_window_t window = reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window;
    trackerEvent_ = trackerEvent_ || ConcernsTracker(window) || window == wmCheckWindow_;
    MarkGone(window);
  }
}

void X11WindowText::MarkGone(xcb_window_t window) {
  if (window == wmCheckWindow_) {
    wmKnown_ = false;
  }
  if (window == lastFocus_ || window == lastFocusClient_) {
    lastFocus_ = XCB_WINDOW_NONE;
    lastFocusClient_ = 0;
  }
  stamped_.erase(window);
  if (auto it = windows_.find(window); it != windows_.end()) {
    DropCheck(it->second);
    it->second = CachedWindow{};
    it->second.exists = false;
    it->second.fresh = true;
  }
}

void X11WindowText::ReleaseBackgroundWindows(WindowHandle foreground) {
  // A terminal or browser whose title ticks behind the front window would
  // wake us at each change. One that holds our stamp, or whose last write
  // is still to be checked, stays watched until it no longer does.
  std::erase_if(windows_, [&](const auto& entry) {
    const auto& [window, cached] = entry;
    if (window == foreground || stamped_.contains(window) || cached.check) {
      return false;
    }
    // The root and the window manager's check window keep the selections
    // made for them (a caption record may name any window).
    if (cached.exists && window != display_.root() && window != wmCheckWindow_) {
      const std::uint32_t none = 0;
      xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &none);
    }
    return true;
  });
}

}  // namespace stampix
