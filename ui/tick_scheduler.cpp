#include "ui/tick_scheduler.h"

#include <algorithm>
#include <optional>

#include "core/composer/next_change.h"
#include "core/tracker/title_tracker.h"
#include "ui/form1.h"

namespace stampix {

namespace {

// Ticks in a row without returning to the event loop: a target taken, then
// stamped, and one more for a change that came in meanwhile.
constexpr int kTicksAtOnce = 3;

}  // namespace

std::chrono::milliseconds OnIntervalGrid(std::chrono::milliseconds untilChange,
                                         const LocalDateTime& now, int intervalMs) {
  const long long interval = std::clamp(intervalMs, 1, 2000);
  const long long period = interval <= 1000 ? 1000 : 60000;
  const long long millisecond = std::clamp(now.millisecond, 0, 999);
  const long long position =
      period == 1000 ? millisecond : std::clamp(now.second, 0, 59) * 1000LL + millisecond;
  const long long due = position + std::max<long long>(untilChange.count(), 1);
  const long long periodStart = due / period * period;
  const long long step = (due - periodStart + interval - 1) / interval * interval;
  return std::chrono::milliseconds(periodStart + std::min(step, period) - position);
}

TickScheduler::TickScheduler(Form1& form, WakeTimer& timer, std::function<bool()> running)
    : form_(form), timer_(timer), running_(std::move(running)) {}

void TickScheduler::TimerChanged() {
  if (form_.TimerEnabled()) {
    Notice();  // the new interval (or stamping switched on) counts from now
  } else {
    timer_.Cancel();
  }
}

void TickScheduler::Notice() {
  if (inTick_) {
    again_ = true;
    return;
  }
  timer_.WakeAt(timer_.Read().utcMilliseconds);
}

void TickScheduler::SetSafetyTick(bool needed) {
  if (needed == safetyTick_) return;
  safetyTick_ = needed;
  Notice();
}

void TickScheduler::Wake() {
  if (inTick_) {
    // A nested event loop (the tray menu, a message box) runs inside a
    // handler; the tick that is running sees the change when it is done.
    again_ = true;
    return;
  }
  // Read before the tick: the composition reads the clock later, so the
  // caption it makes can only be newer than what this reading predicts.
  WallReading reading = timer_.Read();
  for (int run = 0;; ++run) {
    if (!running_() || !form_.TimerEnabled()) {
      timer_.Cancel();
      return;
    }
    if (run == kTicksAtOnce) {
      timer_.WakeAt(reading.utcMilliseconds);  // the rest after other events
      return;
    }
    const WindowHandle before = form_.Tracker().hWndTarget();
    inTick_ = true;
    again_ = false;
    form_.Timer1_Timer();
    inTick_ = false;
    ++ticks_;
    const WindowHandle after = form_.Tracker().hWndTarget();
    // A tick that takes a new target writes nothing into it: the next does.
    if (!again_ && (after == before || after == 0)) break;
    reading = timer_.Read();
  }
  ArmAfter(reading);
}

void TickScheduler::ArmAfter(const WallReading& reading) {
  const int interval = form_.TimerInterval();
  std::optional<std::chrono::milliseconds> due;
  // Without a target there is nothing to stamp until the desktop reports one.
  if (form_.Tracker().hWndTarget() != 0) {
    if (const auto change = UntilCaptionChange(form_.FormatText(), reading.local)) {
      due = OnIntervalGrid(*change, reading.local, interval);
    }
    // A rename held back to the next step, or a pause from a program that
    // fights its stamp, ends when no clock tick may be due.
    if (const auto wanted = form_.Tracker().TickWantedIn()) {
      due = due ? std::min(*due, *wanted) : *wanted;
    }
  }
  if (safetyTick_) {
    const auto step = OnIntervalGrid(std::chrono::milliseconds(1), reading.local, interval);
    due = due ? std::min(*due, step) : step;
  }
  if (due) {
    timer_.WakeAt(reading.utcMilliseconds + due->count());
  } else {
    timer_.Cancel();
  }
}

void ReleaseTicks::TargetTaken(WindowHandle target, std::uint64_t identity,
                               const std::u16string& ownCaption) {
  if (inner_ != nullptr) inner_->TargetTaken(target, identity, ownCaption);
}

void ReleaseTicks::OwnCaptionChanged(WindowHandle target, const std::u16string& ownCaption) {
  if (inner_ != nullptr) inner_->OwnCaptionChanged(target, ownCaption);
}

void ReleaseTicks::TargetReleased(WindowHandle target) {
  if (inner_ != nullptr) inner_->TargetReleased(target);
  if (scheduler_ != nullptr) scheduler_->Notice();
}

void SchedulingView::SetTimer(bool /*enabled*/, std::int32_t /*intervalMs*/) {
  // The scheduler reads the timer from Form1 when it plans the next tick.
  if (scheduler_ != nullptr) scheduler_->TimerChanged();
}

}  // namespace stampix
