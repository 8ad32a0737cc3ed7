/*
 * Decides, from times the caller passes in, when a title may be written and when a rename may be
 * taken. Reverts close together start a pause, MayWrite ends it with a trial write, and a revert
 * soon after that trial starts a longer pause. Renames are spaced out independently, and
 * TickWantedAt gives the nearest deadline of either kind.
 */
#include "core/tracker/fight_guard.h"

#include <algorithm>

namespace stampix {

void FightGuard::Reset() { *this = FightGuard(); }

void FightGuard::Wrote(Clock::time_point now) { lastWrite_ = now; }

bool FightGuard::SoonAfterWrite(Clock::time_point now) const {
  return lastWrite_ && now - *lastWrite_ <= kRevertWindow;
}

void FightGuard::Reverted(Clock::time_point now) {
  const bool afterRetry = retriedAt_ && now - *retriedAt_ <= kRevertWindow;
  retriedAt_.reset();
  // Reverts at 0 and 900 ms count together and start a pause; at 0 and 1500 ms the second begins a
  // new count.
  if (!firstRevert_ || now - *firstRevert_ > kRevertWindow) {
    firstRevert_ = now;
    reverts_ = 0;
  }
  ++reverts_;
  if (!afterRetry && reverts_ < kRevertsToLeaveAlone) return;
  // Doubled before use, so pauses run 4, 8, 16 seconds and on up to 64; only Reset brings the
  // length back down.
  if (afterRetry) pause_ = std::min(pause_ * 2, kLongestPause);
  leftAloneUntil_ = now + pause_;
  firstRevert_.reset();
  reverts_ = 0;
}

bool FightGuard::MayWrite(Clock::time_point now) {
  if (!leftAloneUntil_) return true;
  if (now < *leftAloneUntil_) return false;
  leftAloneUntil_.reset();
  retriedAt_ = now;
  return true;
}

bool FightGuard::MayTakeRename(Clock::time_point now, Duration step) {
  if (lastRename_ && now - *lastRename_ < step) {
    renameWaitsUntil_ = *lastRename_ + step;
    return false;
  }
  renameWaitsUntil_.reset();
  return true;
}

std::optional<FightGuard::Clock::time_point> FightGuard::TickWantedAt(Clock::time_point now) const {
  std::optional<Clock::time_point> wanted;
  for (const auto& at : {leftAloneUntil_, renameWaitsUntil_}) {
    // One that has passed was met by a tick, or is of no use any more.
    if (at && *at > now && (!wanted || *at < *wanted)) wanted = at;
  }
  return wanted;
}

}  // namespace stampix
