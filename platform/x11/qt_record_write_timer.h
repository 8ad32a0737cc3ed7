#pragma once

#include <QTimer>
#include <functional>

#include "core/recovery/record_write_timer.h"

namespace stampix {

// The caption journal's write timer on the Qt thread. The journal may ask
// from the stamping thread (under the main-loop lock): the timer is started
// through the Qt thread's queue, and the flush runs there, where the lock
// is held too.
class QtRecordWriteTimer final : public RecordWriteTimer {
 public:
  QtRecordWriteTimer();

  Clock::time_point Now() override { return Clock::now(); }
  void CallAt(Clock::time_point at, std::function<void()> flush) override;
  void Cancel() override { flush_ = nullptr; }

 private:
  QTimer timer_;
  std::function<void()> flush_;
};

}  // namespace stampix
