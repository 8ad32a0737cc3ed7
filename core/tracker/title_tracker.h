#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/tracker/fight_guard.h"
#include "core/tracker/stamp_memory.h"
#include "core/tracker/target_observer.h"
#include "core/tracker/window_text.h"

namespace stampix {

// The three caption slots of a tick, held in the hidden labels L(0..2).
enum class CaptionSlot {
  kBase = 0,      // the target's own caption, as the composer reads it
  kObserved = 1,  // what the target shows in this tick
  kComposed = 2,  // NewCaption as it stood at the start of this tick
};

// Why the window in front shows no stamp though it has a caption.
enum class NotStampedReason {
  kRunsWithMoreRights,  // the system refuses our writes (an elevated program)
  kKeepsNoCaption,      // the window takes no caption from outside
  kPutsItsTitleBack,    // its program undoes every stamp; left alone a while
};

// Follows the foreground window: stamps the window it manages (the target)
// with a composed caption and gives a target its own caption back when it
// is given up. A target whose program undoes every stamp, or that refuses
// them, is left alone (WhyNotStamped says why); a stamp a window hands back
// later is taken as the own caption it was made from. Runs on one thread;
// nothing here is locked.
class TitleTracker {
 public:
  using FixStringFn = std::function<std::u16string(const std::u16string& baseCaption)>;

  // Captions of this length (UTF-16 units) or longer read as empty.
  static constexpr std::int32_t kUnreadableCaptionLength = 32767;

  using SteadyClock = std::function<FightGuard::Clock::time_point()>;

  // clock: the steady clock by default.
  explicit TitleTracker(WindowText& windows, SteadyClock clock = {});

  // One timer tick without the show-request poll, which the caller runs.
  void Tick(const FixStringFn& fixString);

  // Writes OldCaption back into the target, unless nothing was ever written
  // into it (it still shows its own caption, or one too long to read) or its
  // handle now names another window.
  void RestoreCaption();

  // RestoreCaption, then no target; the texts keep their values.
  void ReleaseTarget();

  // Not owned; may be null.
  void SetTargetObserver(TargetObserver* observer) { observer_ = observer; }
  // Not owned; may be null. Stamps of an earlier run that windows may hand
  // back; each is taken as the own caption it was composed from.
  void SetEarlierStamps(const EarlierStamps* earlier) { earlier_ = earlier; }
  // The clock step: the target's own renames are taken in at most once per
  // step, however fast its program renames it.
  void SetRenameStep(std::chrono::milliseconds step) { renameStep_ = step; }

  // For the target in front; none while it is stamped or there is none.
  std::optional<NotStampedReason> WhyNotStamped() const;
  // How soon a tick is needed though the clock would run none: a rename
  // waiting for the next step, or the end of a pause from a fighting program.
  std::optional<std::chrono::milliseconds> TickWantedIn() const;

  WindowHandle hWndActive() const { return hWndActive_; }
  WindowHandle hWndTarget() const { return hWndTarget_; }
  const std::u16string& OldCaption() const { return oldCaption_; }
  const std::u16string& NewCaption() const { return newCaption_; }

  // Throws std::out_of_range for a value that names no slot.
  const std::u16string& Slot(CaptionSlot slot) const;

 private:
  void ReadCaption(WindowHandle window, std::u16string& caption);
  void WriteBackOwnCaption();
  void TakeTarget(WindowHandle window);
  // Whether the target shows a caption of its own rather than our last
  // stamp; identity is what its handle names now.
  bool ShowsOwnCaption(std::uint64_t identity) const;
  // The caption shown, or the own caption behind it when it is a stamp we
  // wrote into that window (in this run or an earlier one).
  std::u16string OwnCaptionShown(const std::u16string& shown, std::uint64_t identity) const;
  // Takes in what the window shows now. False for a rename that has to wait
  // for the next clock step.
  bool TakeShownCaption(std::uint64_t identity);
  // own becomes the target's own caption (OldCaption and slot 0).
  void AdoptOwnCaption(std::uint64_t identity, const std::u16string& own);
  // Composes from slot 0 and writes when the window shows something else.
  void Stamp(const FixStringFn& fixString);
  void ForgetTargetHistory();
  std::u16string& SlotText(CaptionSlot slot) { return slots_[static_cast<std::size_t>(slot)]; }

  WindowText& windows_;
  SteadyClock clock_;
  TargetObserver* observer_ = nullptr;
  const EarlierStamps* earlier_ = nullptr;
  std::chrono::milliseconds renameStep_{250};
  FightGuard guard_;
  StampMemory written_;
  std::optional<NotStampedReason> notStamped_;  // until the target changes

  WindowHandle hWndActive_ = 0;
  WindowHandle hWndTarget_ = 0;
  std::uint64_t targetIdentity_ = 0;
  bool targetWritten_ = false;  // a stamp was written since the target was taken
  std::u16string oldCaption_;
  std::u16string newCaption_;
  std::array<std::u16string, 3> slots_;
  std::u16string restoreScratch_;
  // What GetWindowTextLength said at the last read, and for the caption in
  // NewCaption as the window took it.
  std::int32_t readLength_ = 0;
  std::int32_t newCaptionLength_ = 0;
};

}  // namespace stampix
