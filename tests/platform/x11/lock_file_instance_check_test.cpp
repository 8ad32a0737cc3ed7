#include "platform/x11/lock_file_instance_check.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace stampix {
namespace {

class LockFileInstanceCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/stampix-lock-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/stampix.lock";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A process that takes the lock and keeps it until killed; returns once
  // it holds the lock.
  pid_t ChildHoldingLock() {
    int ready[2];
    if (pipe(ready) != 0) {
      return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(ready[0]);
      LockFileInstanceCheck lock(path_);
      const char held = lock.holds_lock() ? 'y' : 'n';
      if (write(ready[1], &held, 1) != 1) {
        _exit(1);
      }
      pause();
      _exit(0);
    }
    close(ready[1]);
    char held = 0;
    const bool ok = read(ready[0], &held, 1) == 1 && held == 'y';
    close(ready[0]);
    return ok ? child : -1;
  }

  std::string dir_;
  std::string path_;
};

TEST_F(LockFileInstanceCheckTest, FirstHoldsSecondSeesIt) {
  LockFileInstanceCheck first(path_);
  EXPECT_FALSE(first.AnotherInstanceRunning());
  EXPECT_TRUE(first.holds_lock());
  LockFileInstanceCheck second(path_);
  EXPECT_TRUE(second.AnotherInstanceRunning());
  EXPECT_FALSE(second.holds_lock());
}

TEST_F(LockFileInstanceCheckTest, ReleasedWhenTheHolderEnds) {
  {
    LockFileInstanceCheck first(path_);
    ASSERT_TRUE(first.holds_lock());
  }
  EXPECT_FALSE(LockFileInstanceCheck(path_).AnotherInstanceRunning());
}

TEST_F(LockFileInstanceCheckTest, OtherProcessCountsOnlyWhileAlive) {
  const pid_t child = ChildHoldingLock();
  ASSERT_GT(child, 0);
  EXPECT_TRUE(LockFileInstanceCheck(path_).AnotherInstanceRunning());

  // Killed, as a crash would end it: the file stays, the lock does not.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  ASSERT_TRUE(std::filesystem::exists(path_));
  EXPECT_FALSE(LockFileInstanceCheck(path_).AnotherInstanceRunning());
}

TEST_F(LockFileInstanceCheckTest, UnusablePathRunsWithoutTheCheck) {
  LockFileInstanceCheck lock(dir_ + "/missing/dir/stampix.lock");
  EXPECT_FALSE(lock.AnotherInstanceRunning());
  EXPECT_FALSE(lock.holds_lock());
}

TEST_F(LockFileInstanceCheckTest, DefaultPathIsInTheRuntimeDirectory) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string keep = saved != nullptr ? saved : "";
  setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  EXPECT_EQ(LockFileInstanceCheck::DefaultPath(), dir_ + "/stampix.lock");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(LockFileInstanceCheck::DefaultPath(),
            "/tmp/stampix-" + std::to_string(getuid()) + ".lock");
  if (saved != nullptr) {
    setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
  }
}

}  // namespace
}  // namespace stampix
