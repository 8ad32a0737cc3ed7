#include "platform/qt/stamping_thread.h"

#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

#include "platform/posix/unique_fd.h"
#include "platform/qt/main_loop_lock.h"

namespace stampix {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The Qt loop needs an application object; it lives as long as the process.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "stamping_thread_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
}

// Runs the Qt loop, sleeping in poll between looks, until condition holds
// or five seconds have passed.
bool LoopUntil(const std::function<bool()>& condition) {
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (condition()) loop.quit();
  });
  look.start(5);
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  if (!condition()) loop.exec();
  return condition();
}

class StampingThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    timer_.reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends), 0);
    connection_.reset(ends[0]);
    peer_.reset(ends[1]);
  }

  // The handlers take what woke them, so a level-triggered wait sleeps again.
  StampingThread::Handlers CountingHandlers() {
    return {.timerReadable =
                [this] {
                  std::uint64_t count = 0;
                  (void)::read(timer_.get(), &count, sizeof count);
                  timerThread_ = std::this_thread::get_id();
                  timerRuns_ = Clock::now();
                  if (onTimer_) onTimer_();
                  ++timerCalls_;
                },
            .connectionReadable =
                [this] {
                  char buffer[64];
                  while (::read(connection_.get(), buffer, sizeof buffer) > 0) {
                  }
                  connectionRuns_ = Clock::now();
                  ++connectionCalls_;
                }};
  }

  void FireTimer() {
    const std::uint64_t one = 1;
    ASSERT_EQ(::write(timer_.get(), &one, sizeof one), static_cast<ssize_t>(sizeof one));
  }
  void Send() { ASSERT_EQ(::write(peer_.get(), "x", 1), 1); }

  // With the main-loop lock held by this (the Qt) thread, or without one.
  StampingThread& StartThread(bool locked = true) {
    if (locked) {
      EXPECT_TRUE(lock_.HoldOnQtThread());
    }
    thread_.emplace(locked ? &lock_ : nullptr, timer_.get(), connection_.get(), CountingHandlers());
    EXPECT_TRUE(thread_->Start());
    return *thread_;
  }

  UniqueFd timer_;
  UniqueFd connection_;
  UniqueFd peer_;
  std::function<void()> onTimer_;
  std::atomic<int> timerCalls_{0};
  std::atomic<int> connectionCalls_{0};
  std::thread::id timerThread_;
  Clock::time_point timerRuns_;
  Clock::time_point connectionRuns_;
  MainLoopLock lock_;
  std::optional<StampingThread> thread_;  // goes before the lock
};

TEST_F(StampingThreadTest, HandlersWaitForTheQtThreadToSleep) {
  StampingThread& thread = StartThread();

  // A handler of the Qt thread that wakes the stamping thread and goes on
  // working: the timer handler may start only once it has returned.
  Clock::time_point qtHandlerDone;
  QTimer::singleShot(0, [&] {
    FireTimer();
    std::this_thread::sleep_for(milliseconds(50));
    qtHandlerDone = Clock::now();
  });
  ASSERT_TRUE(LoopUntil([&] { return timerCalls_ == 1; }));
  EXPECT_NE(timerThread_, std::this_thread::get_id());
  EXPECT_GE(timerRuns_, qtHandlerDone);
  thread.Stop();
}

TEST_F(StampingThreadTest, HandlersRunWhileANestedLoopSleeps) {
  StampingThread& thread = StartThread();

  // As a menu or a message box does: a loop inside a handler.
  bool ranDuringNestedLoop = false;
  QTimer::singleShot(0, [&] {
    QEventLoop nested;
    onTimer_ = [&] { thread.RunOnQtThread([&] { nested.quit(); }); };
    FireTimer();
    QTimer::singleShot(5000, &nested, &QEventLoop::quit);
    nested.exec();
    ranDuringNestedLoop = timerCalls_ == 1;
  });
  ASSERT_TRUE(LoopUntil([&] { return timerCalls_ == 1; }));
  ASSERT_TRUE(LoopUntil([&] { return ranDuringNestedLoop; }));
  thread.Stop();
}

TEST_F(StampingThreadTest, PausedConnectionIsReadOnceThePauseIsOver) {
  StampingThread& thread = StartThread();

  Send();
  ASSERT_TRUE(LoopUntil([&] { return connectionCalls_ == 1; }));

  // Paused from the Qt thread, as a tick there does after a write.
  const Clock::time_point pausedAt = Clock::now();
  thread.PauseConnection(milliseconds(100));
  Send();
  Send();
  ASSERT_TRUE(LoopUntil([&] { return connectionCalls_ == 2; }));
  EXPECT_GE(connectionRuns_ - pausedAt, milliseconds(100));
  // A pause asked for during one does not extend it, and the timer is
  // still served.
  FireTimer();
  ASSERT_TRUE(LoopUntil([&] { return timerCalls_ == 1; }));
  thread.Stop();
  EXPECT_EQ(connectionCalls_, 2);
}

TEST_F(StampingThreadTest, StopsWhileTheThreadWaitsForTheLock) {
  StampingThread& thread = StartThread();

  // The Qt thread holds the lock and never sleeps in its loop: the woken
  // thread waits for the lock, and the stop lets it go without a handler.
  FireTimer();
  std::this_thread::sleep_for(milliseconds(50));
  thread.Stop();
  EXPECT_EQ(timerCalls_, 0);
}

TEST_F(StampingThreadTest, WithoutALockHandlersRunOnTheQtThread) {
  StampingThread& thread = StartThread(/*locked=*/false);

  FireTimer();
  ASSERT_TRUE(LoopUntil([&] { return timerCalls_ == 1; }));
  EXPECT_EQ(timerThread_, std::this_thread::get_id());
  Send();
  ASSERT_TRUE(LoopUntil([&] { return connectionCalls_ == 1; }));
  thread.Stop();
}

TEST_F(StampingThreadTest, ConnectionNoLongerWatchedIsNotRead) {
  StampingThread& thread = StartThread();

  thread.StopWatchingConnection();
  peer_.reset();  // a hang-up would otherwise wake the thread for ever
  FireTimer();
  ASSERT_TRUE(LoopUntil([&] { return timerCalls_ == 1; }));
  thread.Stop();
  EXPECT_EQ(connectionCalls_, 0);
}

}  // namespace
}  // namespace stampix
