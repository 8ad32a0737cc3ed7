#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "platform/posix/unique_fd.h"
#include "platform/wake_timer.h"

namespace stampix {

// WakeTimer on a CLOCK_REALTIME timerfd set to absolute instants, read by
// the Qt event loop. It fires on the instant (a QTimer waits in whole
// milliseconds and comes up to 2 ms late), and TFD_TIMER_CANCEL_ON_SET
// wakes it when the wall clock is stepped.
class RealtimeWakeTimer final : public WakeTimer {
 public:
  explicit RealtimeWakeTimer(std::function<void()> wake);
  ~RealtimeWakeTimer() override;
  RealtimeWakeTimer(const RealtimeWakeTimer&) = delete;
  RealtimeWakeTimer& operator=(const RealtimeWakeTimer&) = delete;

  // False when no timerfd could be made; WakeAt then does nothing.
  bool valid() const { return fd_.valid(); }

  WallReading Read() override;
  void WakeAt(std::int64_t utcMilliseconds) override;
  void Cancel() override;

  // Expiries so far (for benchmarks).
  long long wakeups() const { return wakeups_; }

 private:
  void Expired();

  UniqueFd fd_;
  std::function<void()> wake_;
  std::unique_ptr<QSocketNotifier> notifier_;
  long long wakeups_ = 0;
};

}  // namespace stampix
