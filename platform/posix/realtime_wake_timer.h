#pragma once

#include <functional>

#include "platform/posix/unique_fd.h"
#include "platform/wake_timer.h"

namespace stampix {

// WakeTimer on a CLOCK_REALTIME timerfd set to absolute instants; whoever
// waits on fd() calls Expired() when it is readable. It fires on the
// instant (a QTimer waits in whole milliseconds and comes up to 2 ms late),
// and TFD_TIMER_CANCEL_ON_SET wakes it when the wall clock is stepped.
class RealtimeWakeTimer final : public WakeTimer {
 public:
  explicit RealtimeWakeTimer(std::function<void()> wake);
  RealtimeWakeTimer(const RealtimeWakeTimer&) = delete;
  RealtimeWakeTimer& operator=(const RealtimeWakeTimer&) = delete;

  // False when no timerfd could be made; WakeAt then does nothing.
  bool valid() const { return fd_.valid(); }
  int fd() const { return fd_.get(); }
  // Takes the expiry off the descriptor and calls wake.
  void Expired();

  WallReading Read() override;
  void WakeAt(std::int64_t utcMilliseconds) override;
  void Cancel() override;

  // Expiries so far (for benchmarks).
  long long wakeups() const { return wakeups_; }

 private:
  UniqueFd fd_;
  std::function<void()> wake_;
  long long wakeups_ = 0;
};

}  // namespace stampix
