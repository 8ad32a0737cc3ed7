#pragma once

#include <algorithm>
#include <chrono>

namespace stampix::win32 {

// How often a foreground watch looks where the system reports no foreground
// changes: often for a while after a change (the user is switching windows),
// then less and less often while nothing changes, each look costing a
// server round trip under Wine. Also when a tick is due for renames and
// closed windows, which no event reports there either.
class ForegroundWatchPace {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kBusyStep{15};
  static constexpr std::chrono::milliseconds kIdleStep{250};
  static constexpr std::chrono::milliseconds kBusyFor{1000};
  static constexpr std::chrono::milliseconds kSafetyTickEvery{1000};

  explicit ForegroundWatchPace(Clock::time_point now) : lastChange_(now), lastTick_(now) {}

  // After a look at `now`; changed: the foreground differed from the last
  // look. Returns whether a tick is due.
  bool Looked(Clock::time_point now, bool changed) {
    if (changed) lastChange_ = now;
    step_ = now - lastChange_ < kBusyFor ? kBusyStep : std::min(step_ * 2, kIdleStep);
    if (changed || now - lastTick_ >= kSafetyTickEvery) {
      lastTick_ = now;
      return true;
    }
    return false;
  }
  // A tick ran for another reason (the clock), which counts as the safety tick.
  void Ticked(Clock::time_point now) { lastTick_ = now; }
  // How long until the next look.
  std::chrono::milliseconds Step() const { return step_; }

 private:
  Clock::time_point lastChange_;
  Clock::time_point lastTick_;
  std::chrono::milliseconds step_ = kBusyStep;
};

}  // namespace stampix::win32
