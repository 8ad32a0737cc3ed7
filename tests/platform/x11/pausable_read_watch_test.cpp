#include "platform/x11/pausable_read_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

#include "platform/posix/unique_fd.h"

namespace stampix {
namespace {

// Socket notifiers need an application object; it lives as long as the
// process.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "pausable_read_watch_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
}

class PausableReadWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    reading_.reset(ends[0]);
    writing_.reset(ends[1]);
  }

  void Send() { ASSERT_EQ(::write(writing_.get(), "x", 1), 1); }
  void Take() {
    char byte = 0;
    ASSERT_EQ(::read(reading_.get(), &byte, 1), 1);
  }

  // Runs the event loop until condition holds or the deadline passes.
  static bool LoopUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      if (condition()) return true;
    }
    return condition();
  }

  UniqueFd reading_;
  UniqueFd writing_;
};

TEST_F(PausableReadWatchTest, CallsBackOnlyWhileNotPaused) {
  int calls = 0;
  PausableReadWatch watch(reading_.get(), [&] {
    ++calls;
    Take();
  });
  Send();
  ASSERT_TRUE(LoopUntil([&] { return calls == 1; }));

  watch.Pause();
  EXPECT_TRUE(watch.paused());
  Send();
  // What comes while paused waits; nothing can show it sooner than a while
  // of running the loop.
  EXPECT_FALSE(LoopUntil([&] { return calls > 1; }, 200));

  watch.Resume();
  EXPECT_FALSE(watch.paused());
  EXPECT_TRUE(LoopUntil([&] { return calls == 2; }));
  Send();
  EXPECT_TRUE(LoopUntil([&] { return calls == 3; }));
}

// A descriptor that hangs up is reported even while paused, so that a lost
// connection is never missed.
TEST_F(PausableReadWatchTest, HangUpIsReportedWhilePaused) {
  bool called = false;
  PausableReadWatch watch(reading_.get(), [&] { called = true; });
  watch.Pause();
  writing_.reset();
  EXPECT_TRUE(LoopUntil([&] { return called; }));
}

}  // namespace
}  // namespace stampix
