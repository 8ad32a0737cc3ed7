#pragma once

#include <chrono>
#include <optional>

namespace stampix {

// Keeps the tracker from fighting the program of its target. A program that
// puts its own title back right after our stamp (twice within a second) is
// left alone, then tried again after a pause that doubles each time it
// fights on; renames of its own are taken in at most once per clock step,
// however fast they come. One guard per target; Reset for a new one.
class FightGuard {
 public:
  using Clock = std::chrono::steady_clock;
  using Duration = std::chrono::milliseconds;

  // A caption put back within this time after our write undid the write.
  static constexpr Duration kRevertWindow{1000};
  static constexpr int kRevertsToLeaveAlone = 2;
  static constexpr Duration kFirstPause{4000};
  static constexpr Duration kLongestPause{64000};

  void Reset();

  void Wrote(Clock::time_point now);
  // Whether a caption put back now undoes our last write.
  bool SoonAfterWrite(Clock::time_point now) const;
  // The program put back the caption that our last write replaced.
  void Reverted(Clock::time_point now);

  // False while the target is left alone; the first call after the pause
  // ends it and lets one write through to see whether the program still
  // puts its title back.
  bool MayWrite(Clock::time_point now);
  bool LeftAlone() const { return leftAloneUntil_.has_value(); }

  // False for a rename within one step of the last one taken in: it waits
  // for that step to pass.
  bool MayTakeRename(Clock::time_point now, Duration step);
  void TookRename(Clock::time_point now) { lastRename_ = now; }

  // When the tracker needs a tick though nothing else may run one: the end
  // of a pause or of a rename's wait; none that has passed.
  std::optional<Clock::time_point> TickWantedAt(Clock::time_point now) const;

 private:
  std::optional<Clock::time_point> lastWrite_;
  std::optional<Clock::time_point> firstRevert_;  // of the reverts counted
  int reverts_ = 0;
  std::optional<Clock::time_point> leftAloneUntil_;
  // Set by a write after a pause: a revert within the revert window of it
  // means the program still fights.
  std::optional<Clock::time_point> retriedAt_;
  Duration pause_ = kFirstPause;
  std::optional<Clock::time_point> lastRename_;
  std::optional<Clock::time_point> renameWaitsUntil_;
};

}  // namespace stampix
