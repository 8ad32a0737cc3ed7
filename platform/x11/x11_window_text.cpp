#include "platform/x11/x11_window_text.h"

#include <xcb/xcbext.h>

#include <algorithm>
#include <limits>

#include "core/recovery/record_bytes.h"
#include "core/text/utf8.h"
#include "platform/x11/title_decoding.h"
#include "platform/x11/xcb_reply.h"

namespace stampix {

namespace {

constexpr std::uint8_t kBadWindow = 3;
// Enough for any usual title in one request; a longer one is read again
// whole, at whatever length the server holds.
constexpr std::uint32_t kFirstReadLongs = 1024;
constexpr int kLengthRereads = 4;
// What the reads that check a stamp sent without waiting take in one go; a
// window whose titles are longer is stamped with a wait.
constexpr std::uint32_t kCheckLongs = 1U << 20;
constexpr std::size_t kCacheLimit = 64;
constexpr int kMaxTreeDepth = 64;
// A frame holds its client a level or two down; the bound only stops a
// hostile tree from costing much.
constexpr std::size_t kMaxSearchedWindows = 256;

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

TitleProperty& PartOf(TitleProperties& properties, std::size_t part) {
  return part == 0 ? properties.netWmName : properties.wmName;
}
const TitleProperty& PartOf(const TitleProperties& properties, std::size_t part) {
  return part == 0 ? properties.netWmName : properties.wmName;
}

bool FitsOneCheck(const TitleProperties& properties) {
  constexpr std::size_t kCheckBytes = std::size_t{kCheckLongs} * 4;
  return properties.netWmName.bytes.size() <= kCheckBytes &&
         properties.wmName.bytes.size() <= kCheckBytes;
}

constexpr std::uint8_t kTitleRecordVersion = 1;

}  // namespace

std::string SerializeTitleProperties(const TitleProperties& properties) {
  RecordWriter out;
  out.U8(kTitleRecordVersion);
  for (const TitleProperty* p : {&properties.netWmName, &properties.wmName}) {
    out.U8(p->present ? 1 : 0);
    out.U32(p->type);
    out.U8(p->format);
    out.Bytes(p->bytes);
  }
  return out.Take();
}

std::optional<TitleProperties> ParseTitleProperties(std::string_view bytes) {
  RecordReader in(bytes);
  if (in.Unsigned(1) != kTitleRecordVersion) return std::nullopt;
  TitleProperties properties;
  for (TitleProperty* p : {&properties.netWmName, &properties.wmName}) {
    const auto present = in.Unsigned(1);
    const auto type = in.Unsigned(4);
    const auto format = in.Unsigned(1);
    auto data = in.Bytes();
    if (!present || *present > 1 || !type || !format || !data) return std::nullopt;
    const bool sane = *present == 1 ? *type != XCB_ATOM_NONE &&
                                          (*format == 8 || *format == 16 || *format == 32) &&
                                          data->size() % (*format / 8) == 0
                                    : *type == XCB_ATOM_NONE && *format == 0 && data->empty();
    if (!sane) return std::nullopt;
    *p = TitleProperty{*present == 1, static_cast<xcb_atom_t>(*type),
                       static_cast<std::uint8_t>(*format), std::move(*data)};
  }
  if (!in.AtEnd()) return std::nullopt;
  return properties;
}

X11WindowText::X11WindowText(X11Display& display)
    : display_(display), connection_(display.connection()), atoms_(display.atoms()) {
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection_, display_.root(), XCB_CW_EVENT_MASK, &mask);
  // Without the flush the selection may sit in xcb's buffer while the
  // first changes happen.
  xcb_flush(connection_);
}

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
    // Any client may write the root's property: what it names is checked
    // like the focus.
    active_ = ClientOf(*static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get())));
  }
}

WindowHandle X11WindowText::FocusedClient() {
  ++roundTrips_;
  XcbPtr<xcb_get_input_focus_reply_t> focus{
      xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)};
  // None (0) and PointerRoot (1) name no window.
  if (!focus || focus->focus <= XCB_INPUT_FOCUS_POINTER_ROOT) {
    return 0;
  }
  if (focus->focus != lastFocus_) {
    lastFocusClient_ = ClientOf(focus->focus);
    lastFocus_ = lastFocusClient_ != 0 ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
  }
  return lastFocusClient_;
}

bool X11WindowText::HasWmState(const std::vector<xcb_window_t>& windows, xcb_window_t& found) {
  std::vector<xcb_get_property_cookie_t> cookies;
  cookies.reserve(windows.size());
  for (const xcb_window_t w : windows) {
    cookies.push_back(
        xcb_get_property(connection_, 0, w, atoms_.wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0));
  }
  ++roundTrips_;
  bool any = false;
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    xcb_generic_error_t* rawError = nullptr;
    XcbPtr<xcb_get_property_reply_t> reply{
        xcb_get_property_reply(connection_, cookies[i], &rawError)};
    XcbPtr<xcb_generic_error_t> error{rawError};
    if (!any && reply && reply->type != XCB_ATOM_NONE) {
      found = windows[i];
      any = true;
    }
  }
  return any;
}

WindowHandle X11WindowText::ClientOf(xcb_window_t window) {
  if (window == XCB_WINDOW_NONE || window == display_.root() || window == wmCheckWindow_) {
    return 0;
  }
  // Up from the window named: the nearest window with WM_STATE is the
  // client; each step asks for the parent and WM_STATE in one round trip.
  xcb_window_t current = window;
  xcb_window_t topLevel = XCB_WINDOW_NONE;
  for (int depth = 0; depth < kMaxTreeDepth && topLevel == XCB_WINDOW_NONE; ++depth) {
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(connection_, current);
    xcb_window_t marked = XCB_WINDOW_NONE;
    const bool hasState = HasWmState({current}, marked);
    XcbPtr<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(connection_, treeCookie, nullptr)};
    // Gone, or a root (of any screen: the focus may be on another one).
    if (!tree || tree->root == current || tree->parent == XCB_WINDOW_NONE) {
      return 0;
    }
    if (current == wmCheckWindow_) {
      return 0;
    }
    if (hasState) {
      return current;
    }
    if (tree->parent == tree->root) {
      topLevel = current;
    } else {
      current = tree->parent;
    }
  }
  if (topLevel == XCB_WINDOW_NONE) {
    return 0;
  }
  // A window manager without EWMH focuses its frame: the client is below.
  std::vector<xcb_window_t> level{topLevel};
  std::size_t searched = 0;
  while (!level.empty() && searched < kMaxSearchedWindows) {
    std::vector<xcb_query_tree_cookie_t> cookies;
    for (const xcb_window_t w : level) {
      cookies.push_back(xcb_query_tree(connection_, w));
    }
    ++roundTrips_;
    std::vector<xcb_window_t> children;
    for (const xcb_query_tree_cookie_t cookie : cookies) {
      XcbPtr<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(connection_, cookie, nullptr)};
      if (!tree) {
        continue;
      }
      const xcb_window_t* ids = xcb_query_tree_children(tree.get());
      const int count = xcb_query_tree_children_length(tree.get());
      for (int i = 0; i < count && searched + children.size() < kMaxSearchedWindows; ++i) {
        children.push_back(ids[i]);
      }
    }
    searched += children.size();
    xcb_window_t client = XCB_WINDOW_NONE;
    if (!children.empty() && HasWmState(children, client)) {
      return client;
    }
    level = std::move(children);
  }
  // No window manager marks its clients: the top-level is the window.
  return topLevel;
}

WindowHandle X11WindowText::GetForegroundWindow() {
  justWritten_.reset();
  DrainEvents(!socketWatched_);
  // What came in so far is this tick's to act on.
  trackerEvent_ = false;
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
    foreground = FocusedClient();
  }
  // The server hands the ids of destroyed windows out again: a foreground
  // window that we saw destroyed is a new one, to be looked at afresh.
  if (const auto it = windows_.find(foreground); it != windows_.end() && !it->second.exists) {
    windows_.erase(it);
  }
  lastForeground_ = foreground;
  PruneCache(foreground);
  return foreground;
}

void X11WindowText::PruneCache(WindowHandle keep) {
  if (windows_.size() <= kCacheLimit) {
    return;
  }
  std::erase_if(windows_, [&](const auto& entry) {
    return entry.first != keep && !stamped_.contains(entry.first) && !entry.second.check;
  });
}

xcb_atom_t X11WindowText::NameOf(std::size_t part) const {
  return part == kNetWmName ? atoms_.netWmName : static_cast<xcb_atom_t>(XCB_ATOM_WM_NAME);
}

std::optional<TitleProperties> X11WindowText::ReadTitleProperties(xcb_window_t window) {
  std::array<std::uint32_t, kParts> longs{kFirstReadLongs, kFirstReadLongs};
  TitleProperties properties;
  std::array<bool, kParts> done{};
  for (int attempt = 0; attempt <= kLengthRereads; ++attempt) {
    std::array<xcb_get_property_cookie_t, kParts> cookies{};
    for (std::size_t part = 0; part < kParts; ++part) {
      if (!done[part]) {
        cookies[part] = xcb_get_property(connection_, 0, window, NameOf(part),
                                         XCB_GET_PROPERTY_TYPE_ANY, 0, longs[part]);
      }
    }
    ++roundTrips_;
    bool gone = false;
    for (std::size_t part = 0; part < kParts; ++part) {
      if (done[part]) {
        continue;
      }
      xcb_generic_error_t* rawError = nullptr;
      XcbPtr<xcb_get_property_reply_t> reply{
          xcb_get_property_reply(connection_, cookies[part], &rawError)};
      XcbPtr<xcb_generic_error_t> error{rawError};
      if (!reply) {
        gone = true;
        continue;
      }
      // One request reads a consistent value; a longer one than asked for
      // is asked for again whole.
      if (reply->bytes_after == 0 || attempt == kLengthRereads) {
        PartOf(properties, part) = PropertyFromReply(reply.get());
        done[part] = true;
      } else {
        const std::uint64_t total =
            static_cast<std::uint64_t>(xcb_get_property_value_length(reply.get())) +
            reply->bytes_after;
        longs[part] = static_cast<std::uint32_t>(
            std::min<std::uint64_t>((total + 3) / 4, std::numeric_limits<std::uint32_t>::max()));
      }
    }
    if (gone) {
      return std::nullopt;
    }
    if (done[kNetWmName] && done[kWmName]) {
      break;
    }
  }
  return properties;
}

std::u16string X11WindowText::CaptionOf(const TitleProperties& properties) const {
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

TitleProperty X11WindowText::Encode(Part part, const std::u16string& text,
                                    const TitleProperty& like) const {
  TitleProperty property{true, atoms_.utf8String, 8, Utf16ToUtf8(text)};
  // WM_NAME keeps the kind of type the window gave it: ICCCM's STRING or
  // COMPOUND_TEXT, or UTF8_STRING where the program itself used that.
  // (wlroots ignores a non-UTF-8 WM_NAME once it saw a UTF-8 one.)
  if (part == kWmName && !(like.present && like.type == atoms_.utf8String)) {
    if (FitsLatin1String(text)) {
      property.type = XCB_ATOM_STRING;
      property.bytes = ToLatin1String(text);
    } else if (std::optional<std::string> compound = display_.Utf8ToCompoundText(property.bytes)) {
      property.type = atoms_.compoundText;
      property.bytes = std::move(*compound);
    }
  }
  return property;
}

void X11WindowText::Grab() {
  ++serverGrabs_;
  xcb_grab_server(connection_);
}

std::optional<TitleProperties> X11WindowText::GrabAndRead(xcb_window_t window) {
  Grab();
  std::optional<TitleProperties> now = ReadTitleProperties(window);
  if (!now) {
    Ungrab();
    MarkGone(window);
  }
  return now;
}

void X11WindowText::Ungrab() {
  xcb_ungrab_server(connection_);
  xcb_flush(connection_);
}

void X11WindowText::Write(xcb_window_t window, CachedWindow& cached, Part part,
                          const TitleProperty& property) {
  const xcb_atom_t name = NameOf(part);
  const bool existed = PartOf(cached.properties, part).present;
  ++writes_;
  PartOf(cached.properties, part) = property;
  std::vector<std::uint16_t>& echoes = cached.echoes[part];
  if (!property.present) {
    const xcb_void_cookie_t cookie = xcb_delete_property(connection_, window, name);
    // Deleting a property that is not there sends no PropertyNotify.
    if (existed) {
      echoes.push_back(static_cast<std::uint16_t>(cookie.sequence));
    }
    return;
  }
  const std::size_t unit = property.format / 8 == 0 ? 1 : property.format / 8;
  // A property longer than one request goes out in pieces; the grab keeps
  // other clients from seeing it half written.
  const std::size_t maxBytes =
      (static_cast<std::size_t>(xcb_get_maximum_request_length(connection_)) * 4 - 64) / unit *
      unit;
  std::string_view rest = property.bytes;
  std::uint8_t mode = XCB_PROP_MODE_REPLACE;
  do {
    const std::string_view piece = rest.substr(0, maxBytes);
    const xcb_void_cookie_t cookie =
        xcb_change_property(connection_, mode, window, name, property.type, property.format,
                            static_cast<std::uint32_t>(piece.size() / unit), piece.data());
    echoes.push_back(static_cast<std::uint16_t>(cookie.sequence));
    rest.remove_prefix(piece.size());
    mode = XCB_PROP_MODE_APPEND;
  } while (!rest.empty());
}

void X11WindowText::SendStamp(xcb_window_t window, CachedWindow& cached,
                              const std::u16string& text) {
  const StampedWindow& record = stamped_.at(window);
  CachedWindow::Check check;
  check.believed = cached.properties;
  Grab();
  for (std::size_t part = 0; part < kParts; ++part) {
    check.cookies[part] = xcb_get_property(connection_, 0, window, NameOf(part),
                                           XCB_GET_PROPERTY_TYPE_ANY, 0, kCheckLongs);
  }
  for (const Part part : {kWmName, kNetWmName}) {
    if (record.held[part]) {
      Write(window, cached, part, Encode(part, text, PartOf(record.own, part)));
    }
  }
  Ungrab();
  check.written = cached.properties;
  cached.check = std::move(check);
  cached.caption = CaptionOf(cached.properties);
  justWritten_.emplace(window, cached.caption);
}

bool X11WindowText::CheckAnswered(CachedWindow::Check& check, bool wait) {
  for (std::size_t part = 0; part < kParts; ++part) {
    if (check.answered[part]) {
      continue;
    }
    void* reply = nullptr;
    xcb_generic_error_t* rawError = nullptr;
    if (xcb_poll_for_reply(connection_, check.cookies[part].sequence, &reply, &rawError) == 0) {
      if (!wait) {
        return false;
      }
      ++roundTrips_;
      reply = xcb_get_property_reply(connection_, check.cookies[part], &rawError);
    }
    check.replies[part].reset(static_cast<xcb_get_property_reply_t*>(reply));
    std::free(rawError);
    check.answered[part] = true;
  }
  return true;
}

void X11WindowText::SettleCheck(WindowHandle window, CachedWindow& cached, bool wait) {
  if (!cached.check || !CheckAnswered(*cached.check, wait)) {
    return;
  }
  const CachedWindow::Check check = std::move(*cached.check);
  cached.check.reset();
  TitleProperties before;
  for (std::size_t part = 0; part < kParts; ++part) {
    if (!check.replies[part]) {
      MarkGone(window);
      return;
    }
    // A title longer than the read is longer than the one we believed: a
    // rename, of which the first kCheckLongs go back.
    PartOf(before, part) = PropertyFromReply(check.replies[part].get());
  }
  if (before != check.believed) {
    GiveBackRename(window, cached, check, before);
  }
}

void X11WindowText::SettleChecks() {
  for (auto& [window, cached] : windows_) {
    SettleCheck(window, cached, false);
  }
}

std::size_t X11WindowText::checks_pending() const {
  return static_cast<std::size_t>(
      std::count_if(windows_.begin(), windows_.end(),
                    [](const auto& entry) { return entry.second.check.has_value(); }));
}

void X11WindowText::DropCheck(CachedWindow& cached) {
  if (!cached.check) {
    return;
  }
  for (std::size_t part = 0; part < kParts; ++part) {
    if (!cached.check->answered[part]) {
      xcb_discard_reply(connection_, cached.check->cookies[part].sequence);
    }
  }
  cached.check.reset();
}

void X11WindowText::GiveBackRename(WindowHandle window, CachedWindow& cached,
                                   const CachedWindow::Check& check,
                                   const TitleProperties& before) {
  // Our stamp went over it; a property that still holds the stamp gets the
  // program's title back, under a grab so that a yet newer one is kept.
  const TitleProperties known = cached.properties;
  const std::optional<TitleProperties> now = GrabAndRead(window);
  if (!now) {
    return;
  }
  TitleProperties renamed = *now;
  for (const Part part : {kWmName, kNetWmName}) {
    if (PartOf(before, part) != PartOf(check.believed, part) &&
        PartOf(*now, part) == PartOf(check.written, part)) {
      Write(window, cached, part, PartOf(before, part));
      PartOf(renamed, part) = PartOf(before, part);
    }
  }
  // Held against what was known (our stamp, unless a later rename was read
  // meanwhile), the program's titles are a rename like any other: the
  // window's own caption from now on, followed by any property that still
  // shows the stamp.
  cached.properties = known;
  TakeIn(window, cached, renamed);
  Ungrab();
  trackerEvent_ = true;
}

bool X11WindowText::TakeIn(WindowHandle window, CachedWindow& cached, const TitleProperties& now) {
  std::array<bool, kParts> changed{};
  for (std::size_t part = 0; part < kParts; ++part) {
    changed[part] = PartOf(now, part) != PartOf(cached.properties, part);
  }
  if (!changed[kNetWmName] && !changed[kWmName]) {
    return false;
  }
  cached.properties = now;
  if (auto it = stamped_.find(window); it != stamped_.end()) {
    // The program set a title of its own: that is the window's caption now,
    // in whichever property it came. A property still holding our stamp
    // follows it at once (and goes back to being absent where it was), so
    // no stamp is ever left behind; a property the program deleted stays
    // deleted. The caller holds the server grab.
    StampedWindow& stamped = it->second;
    const TitleProperty* renamed = nullptr;
    for (std::size_t part = 0; part < kParts; ++part) {
      if (changed[part]) {
        PartOf(stamped.own, part) = PartOf(now, part);
        stamped.held[part] = false;
        if (renamed == nullptr && PartOf(now, part).present) {
          renamed = &PartOf(now, part);
        }
      }
    }
    const std::u16string text = renamed != nullptr ? Decode(*renamed) : CaptionOf(stamped.own);
    for (const Part part : {kWmName, kNetWmName}) {
      if (!stamped.held[part]) {
        continue;
      }
      TitleProperty& own = PartOf(stamped.own, part);
      if (renamed != nullptr && own.present) {
        own = Encode(part, text, own);
      }
      Write(window, cached, part, own);
    }
    stamped_.erase(it);
  }
  cached.caption = CaptionOf(cached.properties);
  return true;
}

X11WindowText::CachedWindow* X11WindowText::Lookup(WindowHandle window, Purpose purpose) {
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
  if (purpose == Purpose::kWrite) {
    SettleCheck(window, cached, true);
  }
  if (cached.exists && !cached.fresh) {
    // A window holding our stamp may have to give it up when its program
    // renamed it: read and write under one grab.
    const bool stamped = stamped_.contains(window);
    if (stamped) {
      Grab();
    }
    std::optional<TitleProperties> properties = ReadTitleProperties(window);
    if (properties) {
      TakeIn(window, cached, *properties);
      cached.fresh = true;
    }
    if (stamped) {
      Ungrab();
    }
    if (!properties) {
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
  const std::u16string& caption =
      justWritten_ && justWritten_->first == window ? justWritten_->second : cached->caption;
  return static_cast<std::int32_t>(
      std::min<std::size_t>(caption.size(), std::numeric_limits<std::int32_t>::max()));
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
  const std::u16string& caption =
      justWritten_ && justWritten_->first == window ? justWritten_->second : cached->caption;
  text.assign(caption, 0, static_cast<std::size_t>(count - 1));
}

WriteResult X11WindowText::SetWindowText(WindowHandle window, const std::u16string& fullText) {
  justWritten_.reset();
  // A caption ends at its first NUL, as the Windows call takes it; in a text
  // property a NUL would start a second string, which no reader shows.
  const std::u16string text = fullText.substr(0, fullText.find(u'\0'));
  CachedWindow* cached = Lookup(window, Purpose::kWrite);
  if (cached == nullptr) {
    return WriteOutcome::kWindowGone;
  }
  auto stamped = stamped_.find(window);
  if (stamped == stamped_.end() && text == cached->caption) {
    return WriteOutcome::kWritten;  // already shows it: leave the window's own properties alone
  }
  const bool restoring = stamped != stamped_.end() && text == stamped->second.ownCaption;
  if (stamped != stamped_.end() && !restoring && FitsOneCheck(cached->properties)) {
    SendStamp(window, *cached, text);
    return display_.Broken() ? WriteOutcome::kNotWritten : WriteOutcome::kWritten;
  }

  // Between our last look and this write the program may have renamed its
  // window; under the grab nothing changes between the check and the write.
  const std::optional<TitleProperties> now = GrabAndRead(window);
  if (!now) {
    return WriteOutcome::kWindowGone;
  }
  if (TakeIn(window, *cached, *now)) {
    Ungrab();
    if (restoring) {
      // Taking the rename in gave our stamp up.
      return display_.Broken() ? WriteOutcome::kNotWritten : WriteOutcome::kWritten;
    }
    // The tracker takes the caption read right after a write as its stamp
    // as the window received it: the rename must not look like that. It is
    // seen from the next tick on.
    justWritten_.emplace(window, text);
    return WriteOutcome::kNotWritten;
  }
  if (restoring) {
    const StampedWindow& record = stamped->second;
    for (const Part part : {kWmName, kNetWmName}) {
      if (record.held[part]) {
        Write(window, *cached, part, PartOf(record.own, part));
      }
    }
    stamped_.erase(stamped);
  } else {
    if (stamped == stamped_.end()) {
      StampedWindow record{cached->properties, cached->caption, {}};
      record.held[kNetWmName] = record.own.netWmName.present;
      record.held[kWmName] = record.own.wmName.present || !record.own.netWmName.present;
      stamped = stamped_.emplace(window, std::move(record)).first;
    }
    const StampedWindow& record = stamped->second;
    // _NET_WM_NAME last: where a window manager shows whichever came last
    // (wlroots with two UTF-8 titles), that is the one it shows.
    for (const Part part : {kWmName, kNetWmName}) {
      if (record.held[part]) {
        Write(window, *cached, part, Encode(part, text, PartOf(record.own, part)));
      }
    }
  }
  Ungrab();
  cached->caption = CaptionOf(cached->properties);
  return display_.Broken() ? WriteOutcome::kNotWritten : WriteOutcome::kWritten;
}

std::uint64_t X11WindowText::WindowIdentity(WindowHandle window) {
  return Lookup(window) != nullptr ? window : 0;
}

std::string X11WindowText::OwnTitleRecord(WindowHandle window) {
  const CachedWindow* cached = Lookup(window);
  if (cached == nullptr) {
    return {};
  }
  const auto stamped = stamped_.find(window);
  return SerializeTitleProperties(stamped != stamped_.end() ? stamped->second.own
                                                            : cached->properties);
}

bool X11WindowText::RestoreTitleRecord(WindowHandle window, std::string_view record) {
  justWritten_.reset();
  const std::optional<TitleProperties> own = ParseTitleProperties(record);
  CachedWindow* cached = own ? Lookup(window, Purpose::kWrite) : nullptr;
  if (cached == nullptr || stamped_.contains(window)) {
    return false;
  }
  const std::u16string shown = cached->caption;
  const std::optional<TitleProperties> now = GrabAndRead(window);
  if (!now) {
    return false;
  }
  // Renamed since the caller looked: what it checked is no longer shown.
  if (TakeIn(window, *cached, *now) && cached->caption != shown) {
    Ungrab();
    return false;
  }
  // Only a property that shows the stamp is ours to write; one that is
  // there although the window had none was added by a stamp.
  bool wrote = false;
  for (const Part part : {kWmName, kNetWmName}) {
    const TitleProperty& current = PartOf(*now, part);
    if (current.present && Decode(current) == shown) {
      Write(window, *cached, part, PartOf(*own, part));
      wrote = true;
    }
  }
  Ungrab();
  cached->caption = CaptionOf(cached->properties);
  return wrote && !display_.Broken();
}

}  // namespace stampix
