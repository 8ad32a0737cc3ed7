#include "platform/xcb/x11_window_text.h"

#include <algorithm>
#include <limits>

namespace stampix {

namespace {

constexpr std::uint32_t kWatchMask =
    XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

}  // namespace

X11WindowText::X11WindowText(X11Display& display)
    : display_(display), connection_(display.connection()), atoms_(display.atoms()) {
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection_, display_.root(), XCB_CW_EVENT_MASK, &mask);
  // Without the flush the selection may sit in xcb's buffer while the
  // first changes happen.
  xcb_flush(connection_);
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
  if (purpose == Purpose::kWrite || (!cached.fresh && stamped_.contains(window))) {
    SettleCheck(window, cached, true);
  }
  if (cached.exists && !cached.fresh) {
    // A window holding our stamp may have to give it up when its program
    // renamed it: the writes that follow the rename are checked in turn.
    std::optional<TitleProperties> properties = ReadTitleProperties(window);
    if (properties) {
      TakeIn(window, cached, *properties);
      cached.fresh = true;
    }
    SendWrites();
    if (!properties) {
      MarkGone(window);
    }
  }
  return cached.exists ? &cached : nullptr;
}

std::optional<std::u16string> X11WindowText::CaptionLastRead(WindowHandle window) const {
  if (justWritten_ && justWritten_->first == window) {
    return justWritten_->second;
  }
  const auto it = windows_.find(window);
  if (it == windows_.end() || !it->second.exists) {
    return std::nullopt;
  }
  return it->second.caption;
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
  // A caption ends at its first NUL, as the Windows call takes it; in a text
  // property a NUL would start a second string, which no reader shows.
  const std::u16string text = fullText.substr(0, fullText.find(u'\0'));
  // The caller made the text from the caption it read last.
  const std::optional<std::u16string> seen = CaptionLastRead(window);
  const auto stampedBefore = stamped_.find(window);
  const bool restoreAsked =
      stampedBefore != stamped_.end() && text == stampedBefore->second.ownCaption;
  justWritten_.reset();
  CachedWindow* cached = Lookup(window, Purpose::kWrite);
  if (cached == nullptr) {
    return WriteOutcome::kWindowGone;
  }
  // Events or a stamp's check read on the way here may have brought a
  // rename (a check's rename is given back meanwhile): the text was made
  // from an older caption and must not go over it.
  if (seen && cached->caption != *seen) {
    if (restoreAsked) {
      return SentOutcome();  // taking the rename in gave our stamp up
    }
    justWritten_.emplace(window, text);
    return WriteOutcome::kNotWritten;
  }
  auto stamped = stamped_.find(window);
  if (stamped == stamped_.end() && text == cached->caption) {
    return WriteOutcome::kWritten;  // already shows it: leave the window's own properties alone
  }
  const bool restoring = stamped != stamped_.end() && text == stamped->second.ownCaption;
  if (stamped != stamped_.end() && !restoring && FitsOneCheck(cached->properties)) {
    SendStamp(window, *cached, text);
    return SentOutcome();
  }

  // Between our last look and this write the program may have renamed its
  // window; a rename after this read is caught by the write's check.
  const std::optional<TitleProperties> now = ReadOrMarkGone(window);
  if (!now) {
    return WriteOutcome::kWindowGone;
  }
  if (TakeIn(window, *cached, *now)) {
    SendWrites();
    if (restoring) {
      // Taking the rename in gave our stamp up.
      return SentOutcome();
    }
    // The tracker takes the caption read right after a write as its stamp
    // as the window received it: the rename must not look like that. It is
    // seen from the next tick on.
    justWritten_.emplace(window, text);
    return WriteOutcome::kNotWritten;
  }
  if (restoring) {
    WriteOwnTitles(window, *cached, stamped->second);
    stamped_.erase(stamped);
  } else {
    WriteStampTitles(window, *cached, text);
  }
  SendWrites();
  cached->caption = CaptionOf(cached->properties);
  return SentOutcome();
}

void X11WindowText::WriteOwnTitles(WindowHandle window, CachedWindow& cached,
                                   const StampedWindow& record) {
  for (const Part part : {kWmName, kNetWmName}) {
    if (record.held[part]) {
      Write(window, cached, part, PartOf(record.own, part));
    }
  }
}

void X11WindowText::WriteStampTitles(WindowHandle window, CachedWindow& cached,
                                     const std::u16string& text) {
  auto stamped = stamped_.find(window);
  if (stamped == stamped_.end()) {
    StampedWindow record{cached.properties, cached.caption, {}};
    record.held[kNetWmName] = record.own.netWmName.present;
    record.held[kWmName] = record.own.wmName.present || !record.own.netWmName.present;
    stamped = stamped_.emplace(window, std::move(record)).first;
  }
  const StampedWindow& record = stamped->second;
  // _NET_WM_NAME last: where a window manager shows whichever came last
  // (wlroots with two UTF-8 titles), that is the one it shows.
  for (const Part part : {kWmName, kNetWmName}) {
    if (record.held[part]) {
      Write(window, cached, part, Encode(part, text, PartOf(record.own, part)));
    }
  }
}

// Writes leave without a reply awaited: only a broken connection tells
// that they did not go out.
WriteOutcome X11WindowText::SentOutcome() const {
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
  const std::optional<TitleProperties> now = ReadOrMarkGone(window);
  if (!now) {
    return false;
  }
  // Renamed since the caller looked: what it checked is no longer shown.
  if (TakeIn(window, *cached, *now) && cached->caption != shown) {
    SendWrites();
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
  SendWrites();
  cached->caption = CaptionOf(cached->properties);
  return wrote && !display_.Broken();
}

}  // namespace stampix
