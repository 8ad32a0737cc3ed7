#include "platform/x11/x11_window_text.h"

#include <algorithm>
#include <limits>

#include "core/text/utf8.h"
#include "platform/x11/title_decoding.h"
#include "platform/x11/xcb_reply.h"

namespace stampix {

namespace {

constexpr std::uint8_t kBadWindow = 3;
// 256 KiB per property: anything longer is far beyond what the tracker reads.
constexpr std::uint32_t kTitleLongs = 65536;
constexpr std::size_t kCacheLimit = 64;

constexpr std::uint32_t kWatchMask =
    XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

TitleProperty PropertyFromReply(const xcb_get_property_reply_t* reply) {
  TitleProperty property;
  if (reply == nullptr || reply->type == XCB_ATOM_NONE) {
    return property;
  }
  property.present = true;
  property.type = reply->type;
  property.format = reply->format;
  const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
  const int length = xcb_get_property_value_length(reply);
  if (length > 0) {
    property.bytes.assign(data, static_cast<std::size_t>(length));
  }
  return property;
}

}  // namespace

X11WindowText::X11WindowText(X11Display& display)
    : display_(display), connection_(display.connection()), atoms_(display.atoms()) {
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection_, display_.root(), XCB_CW_EVENT_MASK, &mask);
  // Without the flush the selection may sit in xcb's buffer while the
  // first changes happen.
  xcb_flush(connection_);
}

void X11WindowText::DrainEvents(bool readSocket) {
  for (;;) {
    XcbPtr<xcb_generic_event_t> event{readSocket ? xcb_poll_for_event(connection_)
                                                 : xcb_poll_for_queued_event(connection_)};
    if (!event) {
      return;
    }
    HandleEvent(*event);
  }
}

bool X11WindowText::PumpEvents() {
  DrainEvents(true);
  return !display_.Broken();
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
        trackerNews_ = true;
      } else if (notify.atom == atoms_.netSupportingWmCheck) {
        wmKnown_ = false;
        trackerNews_ = true;
      }
      return;
    }
    if (notify.atom == atoms_.netWmName || notify.atom == XCB_ATOM_WM_NAME) {
      if (auto it = windows_.find(notify.window); it != windows_.end() && it->second.exists) {
        it->second.fresh = false;
        trackerNews_ = true;
      }
    }
    return;
  }
  if (type == XCB_DESTROY_NOTIFY) {
    MarkGone(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window);
    trackerNews_ = true;
  }
}

void X11WindowText::MarkGone(xcb_window_t window) {
  if (window == wmCheckWindow_) {
    wmKnown_ = false;
  }
  if (window == lastFocus_ || window == lastFocusTopLevel_) {
    lastFocus_ = XCB_WINDOW_NONE;
    lastFocusTopLevel_ = 0;
  }
  stamped_.erase(window);
  if (auto it = windows_.find(window); it != windows_.end()) {
    it->second = CachedWindow{};
    it->second.exists = false;
    it->second.fresh = true;
  }
}

void X11WindowText::RefreshWindowManager() {
  wmKnown_ = true;
  wmCheckWindow_ = XCB_WINDOW_NONE;
  ++roundTrips_;
  XcbPtr<xcb_get_property_reply_t> rootReply{
      xcb_get_property_reply(connection_,
                             xcb_get_property(connection_, 0, display_.root(),
                                              atoms_.netSupportingWmCheck, XCB_ATOM_WINDOW, 0, 1),
                             nullptr)};
  if (!rootReply || rootReply->type != XCB_ATOM_WINDOW ||
      xcb_get_property_value_length(rootReply.get()) < 4) {
    return;
  }
  const xcb_window_t check =
      *static_cast<const xcb_window_t*>(xcb_get_property_value(rootReply.get()));
  if (check == XCB_WINDOW_NONE) {
    return;
  }
  // The property outlives a window manager that died; only its check
  // window tells whether one still runs. Watch that window for its end.
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection_, check, XCB_CW_EVENT_MASK, &mask);
  ++roundTrips_;
  xcb_generic_error_t* rawError = nullptr;
  XcbPtr<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, check), &rawError)};
  XcbPtr<xcb_generic_error_t> error{rawError};
  if (attributes) {
    wmCheckWindow_ = check;
  }
  activeKnown_ = false;
}

void X11WindowText::RefreshActiveWindow() {
  activeKnown_ = true;
  active_ = 0;
  ++roundTrips_;
  XcbPtr<xcb_get_property_reply_t> reply{
      xcb_get_property_reply(connection_,
                             xcb_get_property(connection_, 0, display_.root(),
                                              atoms_.netActiveWindow, XCB_ATOM_WINDOW, 0, 1),
                             nullptr)};
  if (reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply.get()) >= 4) {
    active_ = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
  }
}

WindowHandle X11WindowText::FocusedTopLevel() {
  ++roundTrips_;
  XcbPtr<xcb_get_input_focus_reply_t> focus{
      xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)};
  // None (0) and PointerRoot (1) name no window.
  if (!focus || focus->focus <= XCB_INPUT_FOCUS_POINTER_ROOT || focus->focus == display_.root()) {
    return 0;
  }
  if (focus->focus == lastFocus_) {
    return lastFocusTopLevel_;
  }
  // Without a window manager the top-level window is the root's child that
  // holds the focus window.
  xcb_window_t window = focus->focus;
  for (int depth = 0; depth < 64; ++depth) {
    ++roundTrips_;
    XcbPtr<xcb_query_tree_reply_t> tree{
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr)};
    if (!tree) {
      return 0;
    }
    if (tree->parent == display_.root() || tree->parent == XCB_WINDOW_NONE) {
      lastFocus_ = focus->focus;
      lastFocusTopLevel_ = window;
      return window;
    }
    window = tree->parent;
  }
  return 0;
}

WindowHandle X11WindowText::GetForegroundWindow() {
  DrainEvents(!socketWatched_);
  if (display_.Broken()) {
    return 0;
  }
  if (!wmKnown_) {
    RefreshWindowManager();
  }
  WindowHandle foreground = 0;
  if (wmCheckWindow_ != XCB_WINDOW_NONE) {
    if (!activeKnown_) {
      RefreshActiveWindow();
    }
    foreground = active_;
  } else {
    foreground = FocusedTopLevel();
  }
  // The server hands the ids of destroyed windows out again: a foreground
  // window that we saw destroyed is a new one, to be looked at afresh.
  if (const auto it = windows_.find(foreground); it != windows_.end() && !it->second.exists) {
    windows_.erase(it);
  }
  PruneCache(foreground);
  return foreground;
}

void X11WindowText::PruneCache(WindowHandle keep) {
  if (windows_.size() <= kCacheLimit) {
    return;
  }
  std::erase_if(windows_, [&](const auto& entry) {
    return entry.first != keep && !stamped_.contains(entry.first);
  });
}

std::optional<TitleProperties> X11WindowText::ReadTitleProperties(xcb_window_t window) {
  const xcb_get_property_cookie_t netCookie = xcb_get_property(
      connection_, 0, window, atoms_.netWmName, XCB_GET_PROPERTY_TYPE_ANY, 0, kTitleLongs);
  const xcb_get_property_cookie_t wmCookie = xcb_get_property(
      connection_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, kTitleLongs);
  ++roundTrips_;
  xcb_generic_error_t* netError = nullptr;
  xcb_generic_error_t* wmError = nullptr;
  XcbPtr<xcb_get_property_reply_t> net{xcb_get_property_reply(connection_, netCookie, &netError)};
  XcbPtr<xcb_get_property_reply_t> wm{xcb_get_property_reply(connection_, wmCookie, &wmError)};
  XcbPtr<xcb_generic_error_t> netErrorOwner{netError};
  XcbPtr<xcb_generic_error_t> wmErrorOwner{wmError};
  if (!net || !wm) {
    return std::nullopt;
  }
  return TitleProperties{PropertyFromReply(net.get()), PropertyFromReply(wm.get())};
}

std::u16string X11WindowText::CaptionOf(WindowHandle window,
                                        const TitleProperties& properties) const {
  if (auto stamped = stamped_.find(window); stamped != stamped_.end()) {
    // A program that knows only WM_NAME renames its window under the
    // _NET_WM_NAME we added: its WM_NAME is the caption then.
    const TitleProperty& ours = stamped->second.written;
    if (properties.netWmName == ours && properties.wmName != ours && properties.wmName.present) {
      return Decode(properties.wmName);
    }
  }
  return Decode(properties.netWmName.present ? properties.netWmName : properties.wmName);
}

std::u16string X11WindowText::Decode(const TitleProperty& chosen) const {
  if (!chosen.present) {
    return {};
  }
  TitleEncoding encoding = TitleEncoding::kOther;
  if (chosen.type == atoms_.utf8String) {
    encoding = TitleEncoding::kUtf8String;
  } else if (chosen.type == XCB_ATOM_STRING) {
    encoding = TitleEncoding::kLatin1String;
  } else if (chosen.type == atoms_.compoundText) {
    encoding = TitleEncoding::kCompoundText;
  }
  return DecodeTitleProperty(encoding, chosen.format, chosen.bytes, [this](std::string_view bytes) {
    return display_.CompoundTextToUtf8(bytes);
  });
}

X11WindowText::CachedWindow* X11WindowText::Lookup(WindowHandle window) {
  if (window == 0 || display_.Broken()) {
    return nullptr;
  }
  DrainEvents(false);
  auto it = windows_.find(window);
  if (it == windows_.end()) {
    // Select before reading: a change after this point is sure to notify.
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &kWatchMask);
    it = windows_.emplace(window, CachedWindow{}).first;
  }
  CachedWindow& cached = it->second;
  if (!cached.fresh) {
    std::optional<TitleProperties> properties = ReadTitleProperties(window);
    if (properties) {
      cached.properties = std::move(*properties);
      cached.caption = CaptionOf(window, cached.properties);
      cached.fresh = true;
    } else {
      MarkGone(window);
    }
  }
  return cached.exists ? &cached : nullptr;
}

std::int32_t X11WindowText::GetWindowTextLength(WindowHandle window) {
  const CachedWindow* cached = Lookup(window);
  if (cached == nullptr) {
    return 0;
  }
  return static_cast<std::int32_t>(
      std::min<std::size_t>(cached->caption.size(), std::numeric_limits<std::int32_t>::max()));
}

std::u16string X11WindowText::GetWindowText(WindowHandle window, std::int32_t count) {
  std::u16string text;
  ReadWindowText(window, count, text);
  return text;
}

void X11WindowText::ReadWindowText(WindowHandle window, std::int32_t count, std::u16string& text) {
  const CachedWindow* cached = count > 0 ? Lookup(window) : nullptr;
  if (cached == nullptr) {
    text.clear();
    return;
  }
  text.assign(cached->caption, 0, static_cast<std::size_t>(count - 1));
}

void X11WindowText::WriteProperty(xcb_window_t window, xcb_atom_t name,
                                  const TitleProperty& property) {
  if (!property.present) {
    xcb_delete_property(connection_, window, name);
    return;
  }
  const std::uint32_t unit = property.format / 8 == 0 ? 1 : property.format / 8;
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, name, property.type,
                      property.format, static_cast<std::uint32_t>(property.bytes.size() / unit),
                      property.bytes.data());
}

bool X11WindowText::SetWindowText(WindowHandle window, const std::u16string& fullText) {
  // A caption ends at its first NUL, as the Windows call takes it; in a text
  // property a NUL would start a second string, which no reader shows.
  const std::u16string text = fullText.substr(0, fullText.find(u'\0'));
  CachedWindow* cached = Lookup(window);
  if (cached == nullptr) {
    return false;
  }
  auto stamped = stamped_.find(window);
  if (stamped != stamped_.end() && stamped->second.writtenCaption != cached->caption) {
    // The window's program has set a title of its own since our stamp:
    // that is now the title to give back. A property it left alone still
    // holds our stamp and goes back to being absent, or mirrors the title.
    StampedWindow& record = stamped->second;
    TitleProperties own = cached->properties;
    for (auto [now, before] : {std::pair{&own.netWmName, &record.original.netWmName},
                               std::pair{&own.wmName, &record.original.wmName}}) {
      if (*now == record.written) {
        *now = before->present ? Utf8Property(cached->caption) : TitleProperty{};
      }
    }
    record.original = own;
    record.originalCaption = cached->caption;
    record.writtenCaption = cached->caption;
  }
  if (stamped != stamped_.end() && text == stamped->second.originalCaption) {
    cached->properties = stamped->second.original;
    WriteProperty(window, atoms_.netWmName, cached->properties.netWmName);
    WriteProperty(window, XCB_ATOM_WM_NAME, cached->properties.wmName);
    cached->caption = stamped->second.originalCaption;
    stamped_.erase(stamped);
    xcb_flush(connection_);
    return !display_.Broken();
  }
  if (stamped == stamped_.end()) {
    if (text == cached->caption) {
      return true;  // already shows it: leave the window's own properties alone
    }
    stamped =
        stamped_.emplace(window, StampedWindow{cached->properties, cached->caption, {}, {}}).first;
  }
  const TitleProperty utf8 = Utf8Property(text);
  WriteProperty(window, atoms_.netWmName, utf8);
  WriteProperty(window, XCB_ATOM_WM_NAME, utf8);
  xcb_flush(connection_);
  cached->properties = TitleProperties{utf8, utf8};
  cached->caption = Utf8ToUtf16(utf8.bytes);
  stamped->second.written = utf8;
  stamped->second.writtenCaption = cached->caption;
  return !display_.Broken();
}

TitleProperty X11WindowText::Utf8Property(const std::u16string& text) const {
  TitleProperty property;
  property.present = true;
  property.type = atoms_.utf8String;
  property.format = 8;
  property.bytes = Utf16ToUtf8(text);
  return property;
}

std::uint64_t X11WindowText::WindowIdentity(WindowHandle window) {
  return Lookup(window) != nullptr ? window : 0;
}

}  // namespace stampix
