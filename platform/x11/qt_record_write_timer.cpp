#include "platform/x11/qt_record_write_timer.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <utility>

namespace stampix {

QtRecordWriteTimer::QtRecordWriteTimer() {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // Cancelled meanwhile: the timer itself could not be stopped from the
    // stamping thread.
    if (std::function<void()> flush = std::exchange(flush_, nullptr)) flush();
  });
}

void QtRecordWriteTimer::CallAt(Clock::time_point at, std::function<void()> flush) {
  flush_ = std::move(flush);
  const auto delay = std::max(std::chrono::ceil<std::chrono::milliseconds>(at - Now()),
                              std::chrono::milliseconds(0));
  QMetaObject::invokeMethod(
      &timer_, [this, delay] { timer_.start(delay); }, Qt::QueuedConnection);
}

}  // namespace stampix
