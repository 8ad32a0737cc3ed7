#include "platform/posix/realtime_wake_timer.h"

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/posix/posix_surroundings.h"

namespace stampix {

RealtimeWakeTimer::RealtimeWakeTimer(std::function<void()> wake) : wake_(std::move(wake)) {
  fd_.reset(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC));
  if (!fd_.valid()) {
    std::perror("stampix: timerfd_create");
  }
}

WallReading RealtimeWakeTimer::Read() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  WallReading reading;
  reading.utcMilliseconds = static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  struct tm local {};
  if (localtime_r(&now.tv_sec, &local) != nullptr) {
    reading.local = LocalDateTimeOf(local, now.tv_nsec);
  }
  return reading;
}

void RealtimeWakeTimer::WakeAt(std::int64_t utcMilliseconds) {
  if (!fd_.valid()) return;
  // An instant that has passed fires at once; 0 would disarm instead.
  if (utcMilliseconds < 1) utcMilliseconds = 1;
  itimerspec when{};
  when.it_value.tv_sec = static_cast<time_t>(utcMilliseconds / 1000);
  when.it_value.tv_nsec = static_cast<long>(utcMilliseconds % 1000) * 1000000;
  if (timerfd_settime(fd_.get(), TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) !=
      0) {
    std::perror("stampix: timerfd_settime");
  }
}

void RealtimeWakeTimer::Cancel() {
  if (!fd_.valid()) return;
  const itimerspec none{};
  timerfd_settime(fd_.get(), 0, &none, nullptr);
}

void RealtimeWakeTimer::Expired() {
  std::uint64_t expirations = 0;
  // ECANCELED: the clock was stepped, which ends the wait just as well.
  // EAGAIN: disarmed or set anew since it was seen readable.
  if (read(fd_.get(), &expirations, sizeof expirations) < 0 && errno == EAGAIN) return;
  ++wakeups_;
  wake_();
}

}  // namespace stampix
