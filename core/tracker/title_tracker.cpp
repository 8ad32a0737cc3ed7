#include "core/tracker/title_tracker.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/log/log.h"
#include "core/tracker/blank_caption.h"

namespace stampix {

namespace {

// A slot holds text only up to its first NUL. assign() keeps the slot's
// storage, so a steady tick does not allocate here.
void AssignUpToNul(std::u16string& slot, const std::u16string& text) {
  const auto nul = text.find(u'\0');
  slot.assign(text, 0, nul);
}

}  // namespace

TitleTracker::TitleTracker(WindowText& windows, SteadyClock clock)
    : windows_(windows), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return FightGuard::Clock::now(); };
}

std::optional<NotStampedReason> TitleTracker::WhyNotStamped() const {
  if (hWndTarget_ == 0) return std::nullopt;
  if (notStamped_) return notStamped_;
  if (guard_.LeftAlone()) return NotStampedReason::kPutsItsTitleBack;
  return std::nullopt;
}

std::optional<std::chrono::milliseconds> TitleTracker::TickWantedIn() const {
  if (hWndTarget_ == 0) return std::nullopt;
  const auto now = clock_();
  const auto at = guard_.TickWantedAt(now);
  if (!at) return std::nullopt;
  // Rounded up: a tick a little early would find the wait not yet over.
  return std::chrono::ceil<std::chrono::milliseconds>(*at - now);
}

std::u16string TitleTracker::OwnCaptionShown(const std::u16string& shown,
                                             std::uint64_t identity) const {
  // A caption too long to read reads as empty: that says nothing of a stamp.
  // (shown is always the caption read last.)
  if (static_cast<std::size_t>(readLength_) != shown.size()) return shown;
  if (const std::u16string* own = written_.OwnCaptionBehind(hWndTarget_, identity, shown)) {
    return *own;
  }
  if (earlier_ != nullptr) {
    if (auto own = earlier_->OwnCaptionBehind(hWndTarget_, identity, shown)) return *own;
  }
  return shown;
}

void TitleTracker::ForgetTargetHistory() {
  guard_.Reset();
  notStamped_.reset();
}

const std::u16string& TitleTracker::Slot(CaptionSlot slot) const {
  const auto index = static_cast<std::size_t>(slot);
  if (index >= slots_.size()) {
    throw std::out_of_range("caption slot");
  }
  return slots_[index];
}

void TitleTracker::ReadCaption(WindowHandle window, std::u16string& caption) {
  const std::int32_t length = windows_.GetWindowTextLength(window);
  readLength_ = length;
  // The count (length + 1) is held in 16 signed bits: a longer caption
  // does not fit and reads as empty.
  if (length < 0 || length >= kUnreadableCaptionLength) {
    caption.clear();
    return;
  }
  windows_.ReadWindowText(window, length + 1, caption);
  // A caption that grew since the length query is cut to that length.
  const auto nul = caption.find(u'\0');
  const auto limit = static_cast<std::size_t>(length);
  caption.resize(std::min(caption.size(), std::min(nul, limit)));
}

void TitleTracker::WriteBackOwnCaption() {
  // Only what was stamped is given back: writing the remembered caption into
  // a window never stamped would wipe a caption too long to read (it reads
  // as empty). A write to handle 0 would change nothing.
  if (hWndTarget_ == 0 || !targetWritten_) {
    return;
  }
  // Windows reuses handles: a closed target's handle may now name another
  // program's window, which must not receive our target's caption.
  if (targetIdentity_ != 0 && windows_.WindowIdentity(hWndTarget_) != targetIdentity_) {
    return;
  }
  // A caption its program set since our last write is the window's own now;
  // writing the remembered one would clobber it.
  ReadCaption(hWndTarget_, restoreScratch_);
  // Captions too long to read all read as empty: the length tells ours apart.
  if (restoreScratch_ != newCaption_ || readLength_ != newCaptionLength_) {
    // Unless it put back one of our earlier stamps, which stands for the
    // own caption it was made from.
    std::u16string own = OwnCaptionShown(restoreScratch_, targetIdentity_);
    if (own == restoreScratch_) {
      Log(LogEvent::kRenameAdopted, hWndTarget_, oldCaption_, restoreScratch_);
      oldCaption_.swap(restoreScratch_);
      return;
    }
    oldCaption_ = std::move(own);
  }
  const bool restored = static_cast<bool>(windows_.SetWindowText(hWndTarget_, oldCaption_));
  Log(restored ? LogEvent::kRestore : LogEvent::kWriteRefused, hWndTarget_, newCaption_,
      oldCaption_);
  ReadCaption(hWndTarget_, oldCaption_);
}

void TitleTracker::RestoreCaption() {
  if (observer_ == nullptr || hWndTarget_ == 0) {
    WriteBackOwnCaption();
    return;
  }
  const std::u16string before = oldCaption_;
  WriteBackOwnCaption();
  if (oldCaption_ != before) {
    observer_->OwnCaptionChanged(hWndTarget_, oldCaption_);
  }
}

void TitleTracker::ReleaseTarget() {
  WriteBackOwnCaption();
  const WindowHandle released = hWndTarget_;
  hWndTarget_ = 0;
  targetIdentity_ = 0;
  if (observer_ != nullptr && released != 0) {
    observer_->TargetReleased(released);
  }
}

void TitleTracker::TakeTarget(WindowHandle window) {
  hWndTarget_ = window;
  targetIdentity_ = window != 0 ? windows_.WindowIdentity(window) : 0;
  targetWritten_ = false;
  ForgetTargetHistory();
  ReadCaption(window, oldCaption_);
  // A window in the back may have put one of our stamps back meanwhile.
  if (window != 0) oldCaption_ = OwnCaptionShown(oldCaption_, targetIdentity_);
  if (observer_ != nullptr && window != 0) {
    observer_->TargetTaken(window, targetIdentity_, oldCaption_);
  }
}

void TitleTracker::Tick(const FixStringFn& fixString) {
  hWndActive_ = windows_.GetForegroundWindow();

  if (hWndActive_ != hWndTarget_) {
    // Give the previous target its caption back before the new window's
    // caption is read; nothing is written into the new target this tick.
    ReleaseTarget();
    TakeTarget(hWndActive_);
    Log(LogEvent::kForeground, hWndActive_, oldCaption_);
    return;
  }

  std::u16string& base = SlotText(CaptionSlot::kBase);
  std::u16string& observed = SlotText(CaptionSlot::kObserved);
  ReadCaption(hWndActive_, observed);
  AssignUpToNul(base, oldCaption_);
  AssignUpToNul(SlotText(CaptionSlot::kComposed), newCaption_);

  const std::uint64_t identity = hWndTarget_ != 0 && targetIdentity_ != 0
                                     ? windows_.WindowIdentity(hWndTarget_)
                                     : targetIdentity_;
  // First stamping tick, or the window's program set a caption of its own.
  if (ShowsOwnCaption(identity) && !TakeShownCaption(identity)) {
    return;  // the rename is taken in at the next step
  }

  if (base.empty() && observed.empty()) {
    return;  // a window without a caption of its own is never stamped
  }
  // A window that refused us is tried again when it comes to the front again;
  // one whose program puts its title back, after a pause.
  if (notStamped_ || !guard_.MayWrite(clock_())) return;
  Stamp(fixString);
}

bool TitleTracker::ShowsOwnCaption(std::uint64_t identity) const {
  // A handle that came back as a new window is a new target whatever it
  // shows: it may show just what the closed one did.
  if (identity != targetIdentity_) return true;
  if (Slot(CaptionSlot::kObserved) != Slot(CaptionSlot::kComposed)) return true;
  // Captions too long to read all read as empty: the length tells ours apart.
  if (readLength_ != newCaptionLength_) return true;
  // Until a stamp went into this target, NewCaption belongs to another window
  // (or to none) and says nothing about what this one shows: a caption its
  // program set since the target was taken is its own, even one that reads
  // as empty (too long) or happens to equal that old stamp.
  return hWndTarget_ != 0 && !targetWritten_;
}

bool TitleTracker::TakeShownCaption(std::uint64_t identity) {
  if (hWndTarget_ != 0 && identity != targetIdentity_) ForgetTargetHistory();
  const std::u16string own = OwnCaptionShown(SlotText(CaptionSlot::kObserved), identity);
  const bool stamped = hWndTarget_ != 0 && identity == targetIdentity_ && targetWritten_;
  if (stamped) {
    const auto now = clock_();
    if (own != oldCaption_) {
      if (!guard_.MayTakeRename(now, renameStep_)) return false;
      guard_.TookRename(now);
    } else if (guard_.SoonAfterWrite(now)) {
      guard_.Reverted(now);  // its program put back what our write replaced
    }
  }
  AdoptOwnCaption(identity, own);
  return true;
}

void TitleTracker::AdoptOwnCaption(std::uint64_t identity, const std::u16string& own) {
  const bool ownCaptionChanged = oldCaption_ != own;
  if (ownCaptionChanged && hWndTarget_ != 0)
    Log(LogEvent::kRenameAdopted, hWndTarget_, oldCaption_, own);
  oldCaption_ = own;
  if (hWndTarget_ != 0) {
    if (identity != targetIdentity_) {
      // The target closed and its handle came back as a new window: that
      // window's caption is its own, and restores now go to it.
      targetIdentity_ = identity;
      targetWritten_ = false;
      if (observer_ != nullptr) {
        observer_->TargetTaken(hWndTarget_, targetIdentity_, oldCaption_);
      }
    } else if (ownCaptionChanged && observer_ != nullptr) {
      observer_->OwnCaptionChanged(hWndTarget_, oldCaption_);
    }
  }
  SlotText(CaptionSlot::kBase) = own;
}

void TitleTracker::Stamp(const FixStringFn& fixString) {
  std::u16string composed = fixString(SlotText(CaptionSlot::kBase));
  // A blank title bar names no window: the window keeps its own caption.
  if (IsBlankCaption(composed)) return;
  newCaption_ = std::move(composed);
  const std::u16string& observed = SlotText(CaptionSlot::kObserved);
  if (observed != newCaption_) {
    const std::int32_t shownLength = readLength_;
    const WriteResult result = windows_.SetWindowText(hWndActive_, newCaption_);
    switch (result.outcome) {
      case WriteOutcome::kAccessDenied:
        Log(LogEvent::kWriteRefused, hWndActive_, SlotText(CaptionSlot::kBase), newCaption_);
        notStamped_ = NotStampedReason::kRunsWithMoreRights;
        return;
      case WriteOutcome::kRefused:
        Log(LogEvent::kWriteRefused, hWndActive_, SlotText(CaptionSlot::kBase), newCaption_);
        notStamped_ = NotStampedReason::kKeepsNoCaption;
        return;
      case WriteOutcome::kWindowGone:
        return;  // the next tick finds another window in front
      case WriteOutcome::kWritten:
      case WriteOutcome::kNotWritten:
        break;
    }
    Log(result.outcome == WriteOutcome::kWritten ? LogEvent::kStamp : LogEvent::kWriteRefused,
        hWndActive_, SlotText(CaptionSlot::kBase), newCaption_);
    // Keep what the window made of it, so that the next tick recognises
    // its own stamp even when the window altered it.
    ReadCaption(hWndActive_, newCaption_);
    if (result.outcome == WriteOutcome::kWritten) {
      if (newCaption_ == oldCaption_ && newCaption_ == observed && readLength_ == shownLength) {
        // Took the write and shows its own caption as before: nothing of
        // ours is in it to give back.
        notStamped_ = NotStampedReason::kKeepsNoCaption;
        newCaptionLength_ = readLength_;
        return;
      }
      guard_.Wrote(clock_());
      if (static_cast<std::size_t>(readLength_) == newCaption_.size()) {
        written_.Remember(hWndActive_, targetIdentity_, newCaption_, oldCaption_);
      }
    }
    targetWritten_ = hWndActive_ != 0;
  }
  // Either the read-back of the write, or the window already showed it.
  newCaptionLength_ = readLength_;
}

}  // namespace stampix
