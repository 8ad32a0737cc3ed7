#include "platform/x11/stamping_thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <system_error>

#include "platform/x11/main_loop_lock.h"

namespace stampix {

namespace {

// A pause that is already over gives a zero wait, as ppoll rejects a negative one; 1.5 s becomes
// tv_sec 1 and tv_nsec 500000000.
timespec TimespecOf(std::chrono::nanoseconds span) {
  if (span.count() < 0) span = std::chrono::nanoseconds::zero();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
  timespec result{};
  result.tv_sec = static_cast<time_t>(seconds.count());
  result.tv_nsec = static_cast<long>((span - seconds).count());
  return result;
}

// One wait; false when it failed, after a pause if the failure was not a signal.
bool PollOnce(std::span<pollfd> fds, const std::optional<timespec>& wait) {
  if (::ppoll(fds.data(), fds.size(), wait ? &*wait : nullptr, nullptr) >= 0) return true;
  if (errno != EINTR) {
    // Out of kernel memory, say: stamping waits, it does not end.
    std::perror("stampix: stamping thread poll");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

void DrainWakeUps(int wakeFd) {
  std::uint64_t count = 0;
  if (::read(wakeFd, &count, sizeof count) < 0 && errno != EAGAIN) {
    std::perror("stampix: stamping thread wake-up");
  }
}

}  // namespace

StampingThread::StampingThread(MainLoopLock* lock, int timerFd, int connectionFd, Handlers handlers)
    : lock_(lock),
      timerFd_(timerFd),
      connectionFd_(connectionFd),
      handlers_(std::move(handlers)),
      wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

StampingThread::~StampingThread() { Stop(); }

bool StampingThread::Start() {
  if (thread_.joinable()) return true;
  if (!wake_.valid()) {
    std::perror("stampix: eventfd for the stamping thread");
    return false;
  }
  try {
    thread_ = std::thread([this] { Loop(); });
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "stampix: cannot start the stamping thread: %s\n", error.what());
    return false;
  }
  return true;
}

void StampingThread::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard hold(state_);
    stopping_ = true;
  }
  // The thread may be waiting for handlers on the Qt thread or sitting in ppoll; each of the two
  // waits needs its own wake-up.
  handled_.notify_all();
  WakeLoop();
  if (lock_ != nullptr) {
    // The thread may be waiting for the lock that this one holds.
    MainLoopLock::Released released(*lock_);
    thread_.join();
  } else {
    thread_.join();
  }
}

void StampingThread::PauseConnection(std::chrono::microseconds pause) {
  {
    std::lock_guard hold(state_);
    if (pauseEnd_) return;
    pauseEnd_ = Clock::now() + pause;
  }
  // A handler on the stamping thread needs no wake-up, as Loop reads the state again before its
  // next wait.
  if (!onThisThread()) WakeLoop();
}

void StampingThread::StopWatchingConnection() {
  {
    std::lock_guard hold(state_);
    watching_ = false;
  }
  if (!onThisThread()) WakeLoop();
}

void StampingThread::RunOnQtThread(std::function<void()> call) {
  QMetaObject::invokeMethod(&qtThread_, std::move(call), Qt::QueuedConnection);
}

void StampingThread::WakeLoop() {
  const std::uint64_t one = 1;
  if (::write(wake_.get(), &one, sizeof one) < 0 && errno != EAGAIN) {
    std::perror("stampix: waking the stamping thread");
  }
}

void StampingThread::Loop() {
  for (;;) {
    pollfd fds[3] = {{wake_.get(), POLLIN, 0}, {timerFd_, POLLIN, 0}, {-1, POLLIN, 0}};
    std::optional<Clock::time_point> pauseEnd;
    {
      std::lock_guard hold(state_);
      if (stopping_) return;
      pauseEnd = pauseEnd_;
      if (watching_ && !pauseEnd) fds[2].fd = connectionFd_;
    }
    std::optional<timespec> wait;
    if (pauseEnd) wait = TimespecOf(*pauseEnd - Clock::now());
    if (!PollOnce(fds, wait)) continue;
    if (fds[0].revents != 0) DrainWakeUps(wake_.get());
    bool pauseOver = false;
    {
      std::lock_guard hold(state_);
      if (pauseEnd_ && Clock::now() >= *pauseEnd_) {
        pauseEnd_.reset();
        pauseOver = true;
      }
    }
    const bool timer = fds[1].revents != 0;
    const bool connection = fds[2].revents != 0;
    if (timer || connection || pauseOver) RunHandlers(timer, connection, pauseOver);
  }
}

bool StampingThread::ConnectionLeftUnread() {
  std::lock_guard hold(state_);
  return !watching_ || pauseEnd_.has_value();
}

void StampingThread::RunHandlers(bool timer, bool connection, bool pauseOver) {
  const auto run = [this, timer, connection, pauseOver] {
    if (timer) handlers_.timerReadable();
    // A pause may have begun since the wait (on the other thread, or in the
    // timer's handler); it ends with a read of its own.
    if ((connection || pauseOver) && !ConnectionLeftUnread()) handlers_.connectionReadable();
  };
  if (lock_ != nullptr) {
    std::lock_guard hold(*lock_);
    {
      std::lock_guard state(state_);
      // Stop may have set this while the thread waited for the lock; the handlers must not run
      // after that.
      if (stopping_) return;
    }
    run();
    return;
  }
  // Without a lock the handlers run on the Qt thread; until they have, the
  // descriptors they read would only wake this thread again.
  {
    std::lock_guard hold(state_);
    // Set before the call is queued, or a quick handler could clear it first and leave the wait
    // below without an end.
    handing_ = true;
  }
  RunOnQtThread([this, run] {
    run();
    {
      std::lock_guard hold(state_);
      handing_ = false;
    }
    handled_.notify_all();
  });
  std::unique_lock hold(state_);
  // stopping_ ends the wait as well: Stop blocks the Qt thread in join, so the queued call could
  // not run to clear handing_.
  handled_.wait(hold, [this] { return !handing_ || stopping_; });
}

}  // namespace stampix
