#pragma once

#include <cstdint>
#include <optional>

#include "platform/wake_timer.h"

namespace stampix {

// A wake timer that only remembers when it was set to fire; the test moves
// its clock and calls the wake-up itself.
class FakeWakeTimer final : public WakeTimer {
 public:
  WallReading Read() override { return now_; }
  void WakeAt(std::int64_t utcMilliseconds) override { due_ = utcMilliseconds; }
  void Cancel() override { due_.reset(); }

  // Sets the reading to hh:mm:ss.mmm on one fixed day (UTC as local time).
  void SetTime(int hour, int minute, int second, int millisecond) {
    now_.local.hour = hour;
    now_.local.minute = minute;
    now_.local.second = second;
    now_.local.millisecond = millisecond;
    now_.utcMilliseconds = kDayStart + ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
  }
  // The armed instant as milliseconds after the current reading.
  std::optional<std::int64_t> DueIn() const {
    if (!due_) return std::nullopt;
    return *due_ - now_.utcMilliseconds;
  }

 private:
  static constexpr std::int64_t kDayStart = 1078444800000;  // 2004-03-05 00:00 UTC
  WallReading now_{kDayStart, {}};
  std::optional<std::int64_t> due_;
};

}  // namespace stampix
