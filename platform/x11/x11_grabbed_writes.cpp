#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>

#include "core/log/log.h"
#include "platform/x11/x11_window_text.h"
#include "platform/x11/xcb_reply.h"

namespace stampix {

namespace {

// What the reads that check a stamp sent without waiting take in one go; a
// window whose titles are longer is stamped with a wait.
constexpr std::uint32_t kCheckLongs = 1U << 20;

}  // namespace

bool X11WindowText::FitsOneCheck(const TitleProperties& properties) {
  constexpr std::size_t kCheckBytes = std::size_t{kCheckLongs} * 4;
  return properties.netWmName.bytes.size() <= kCheckBytes &&
         properties.wmName.bytes.size() <= kCheckBytes;
}

std::optional<TitleProperties> X11WindowText::ReadOrMarkGone(xcb_window_t window) {
  std::optional<TitleProperties> now = ReadTitleProperties(window);
  if (!now) {
    MarkGone(window);
  }
  return now;
}

void X11WindowText::BeginWrites(xcb_window_t window, const TitleProperties& believed) {
  if (openWrites_ && openWrites_->window == window) {
    return;
  }
  SendWrites();
  if (auto it = windows_.find(window); it != windows_.end()) {
    DropCheck(it->second);  // settled before any write; an unsettled one is of no use now
  }
  // What xcb holds already goes out first: the batch then leaves in one
  // write of the socket, and the server is never left grabbed while this
  // process waits, is stopped or is not scheduled.
  xcb_flush(connection_);
  ++serverGrabs_;
  xcb_grab_server(connection_);
  OpenWrites batch{window, {}};
  batch.check.believed = believed;
  // Long enough for what we believe is there: only a longer title, which
  // is a rename, comes back cut.
  const std::size_t longest =
      std::max(believed.netWmName.bytes.size(), believed.wmName.bytes.size());
  const auto longs =
      static_cast<std::uint32_t>(std::max<std::size_t>(kCheckLongs, longest / 4 + 2));
  for (std::size_t part = 0; part < kParts; ++part) {
    batch.check.cookies[part] =
        xcb_get_property(connection_, 0, window, NameOf(part), XCB_GET_PROPERTY_TYPE_ANY, 0, longs);
  }
  openWrites_ = std::move(batch);
}

void X11WindowText::SendWrites() {
  if (!openWrites_) {
    return;
  }
  xcb_ungrab_server(connection_);
  xcb_flush(connection_);
  OpenWrites batch = std::move(*openWrites_);
  openWrites_.reset();
  if (auto it = windows_.find(batch.window); it != windows_.end()) {
    batch.check.written = it->second.properties;
    it->second.check = std::move(batch.check);
  } else {
    for (const xcb_get_property_cookie_t cookie : batch.check.cookies) {
      xcb_discard_reply(connection_, cookie.sequence);
    }
  }
}

void X11WindowText::Write(xcb_window_t window, CachedWindow& cached, Part part,
                          const TitleProperty& property) {
  BeginWrites(window, cached.properties);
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
  for (const Part part : {kWmName, kNetWmName}) {
    if (record.held[part]) {
      Write(window, cached, part, Encode(part, text, PartOf(record.own, part)));
    }
  }
  SendWrites();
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
  // program's title back, checked like any write so that a yet newer one
  // is kept.
  const TitleProperties known = cached.properties;
  const std::optional<TitleProperties> now = ReadOrMarkGone(window);
  if (!now) {
    return;
  }
  BeginWrites(window, *now);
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
  SendWrites();
  if (LogEnabled()) Log(LogEvent::kRenameGivenBack, window, CaptionOf(renamed));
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
    // deleted. The caller sends the writes (SendWrites).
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

}  // namespace stampix
