#pragma once

#include <cstdint>

#include "core/composer/surroundings.h"

namespace stampix {

// One reading of the wall clock: the instant and the local time it shows.
struct WallReading {
  std::int64_t utcMilliseconds = 0;  // since 1970-01-01 00:00 UTC
  LocalDateTime local;
};

// A one-shot timer on the wall clock. Implemented by each front end; all
// calls and the wake-up are on the UI thread.
class WakeTimer {
 public:
  virtual ~WakeTimer() = default;

  virtual WallReading Read() = 0;
  // The owner's wake-up runs once, at the instant utcMilliseconds or at once
  // when that has passed; replaces an earlier instant. A step of the wall
  // clock (set by hand or by time sync) wakes it at once, so that the next
  // instant is worked out again from the new time.
  virtual void WakeAt(std::int64_t utcMilliseconds) = 0;
  virtual void Cancel() = 0;
};

}  // namespace stampix
