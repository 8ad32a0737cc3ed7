#include "platform/x11/lock_file_instance_check.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace stampix {
namespace {

class LockFileInstanceCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array, not a pointer to a literal, because mkdtemp writes the final name into it. The
    // folder it makes is open to its owner alone, which the lock requires of its place.
    char pattern[] = "/tmp/stampix-lock-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/stampix.lock";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A process that takes the lock and keeps it until killed; returns once
  // it holds the lock.
  pid_t ChildHoldingLock() {
    // The pipe carries a single byte, y or n, once the child has tried for the lock. The caller
    // therefore gets a pid only when the lock is really held, and -1 otherwise.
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
      // Keeps the lock object alive; returning from here would release it.
      pause();
      _exit(0);
    }
    // Without this, a child that died before writing would leave the read below waiting forever,
    // as the parent itself would still hold a write end.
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
  // Two objects in one process must conflict as well. Classic fcntl locks belong to the process
  // and would let the second one in.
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
  // kill only sends the signal; the lock is sure to be gone once the child has been waited for.
  waitpid(child, nullptr, 0);
  // Shows that the answer comes from the lock, not from the presence of the file.
  ASSERT_TRUE(std::filesystem::exists(path_));
  EXPECT_FALSE(LockFileInstanceCheck(path_).AnotherInstanceRunning());
}

// Root ignores permission bits; what another user made is told by owner.
constexpr uid_t kSomeoneElse = 65534;

// Places the check cannot trust: it then cannot tell, holds nothing, and
// does not claim another instance either.
TEST_F(LockFileInstanceCheckTest, AnUntrustworthyPlaceCannotTell) {
  const struct {
    const char* what;
    std::function<std::string(const std::string&)> make;  // returns the lock's path
  } cases[] = {
      {"missing folder", [](const std::string& d) { return d + "/missing/dir/stampix.lock"; }},
      {"no place at all", [](const std::string&) { return std::string(); }},
      {"folder others may enter",
       [](const std::string& d) {
         std::filesystem::create_directory(d + "/open");
         // Set separately because the umask would trim the mode given at creation.
         chmod((d + "/open").c_str(), 01777);
         return d + "/open/stampix.lock";
       }},
      {"lock file of another user",
       [](const std::string& d) {
         std::ofstream(d + "/stampix.lock").put('x');
         // Giving a file away needs root. Without it the folder itself is returned, which cannot
         // be opened as a lock file, so the same three expectations apply.
         if (chown((d + "/stampix.lock").c_str(), kSomeoneElse, kSomeoneElse) != 0) return d;
         return d + "/stampix.lock";
       }},
      {"link in place of the lock",
       [](const std::string& d) {
         std::ofstream(d + "/elsewhere").put('x');
         return symlink((d + "/elsewhere").c_str(), (d + "/stampix.lock").c_str()) == 0
                    ? d + "/stampix.lock"
                    : d;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case put under this name. A link is removed without touching its
    // target, and a missing name is no error.
    std::filesystem::remove_all(dir_ + "/stampix.lock");
    const std::string path = c.make(dir_);
    LockFileInstanceCheck lock(path);
    EXPECT_FALSE(lock.failure().empty());
    // A lock that cannot tell must not claim a running instance, or a bad folder would keep the
    // program from starting at all.
    EXPECT_FALSE(lock.AnotherInstanceRunning());
    EXPECT_FALSE(lock.holds_lock());
  }
}

TEST_F(LockFileInstanceCheckTest, ThePlaceIsAPrivateFolderNoOtherUserCouldHaveMade) {
  // The folder name carries the effective user id, for example stampix-1000 for user 1000.
  const std::string own = "stampix-" + std::to_string(geteuid());
  const auto folder = [&](const std::string& name, mode_t mode, uid_t owner) {
    const std::string path = dir_ + "/" + name;
    std::filesystem::create_directories(path);
    chmod(path.c_str(), mode);
    // Handing a folder to someone else takes root, so the squatted case can be built only there.
    EXPECT_EQ(chown(path.c_str(), owner, owner), 0);
    return path;
  };
  const std::string privateBase = folder("private", 0700, geteuid());
  const std::string shared = folder("shared", 01777, geteuid());
  const std::string squatted = folder("squatted", 01777, geteuid());
  folder("squatted/" + own, 0700, kSomeoneElse);
  const std::string widened = folder("widened", 01777, geteuid());
  folder("widened/" + own, 0755, geteuid());
  // The link leads to a folder that would itself be accepted, so only being a link can be the
  // reason to refuse it.
  const std::string linked = folder("linked", 01777, geteuid());
  ASSERT_EQ(symlink(privateBase.c_str(), (linked + "/" + own).c_str()), 0);

  // Bases are tried in order: with squatted first and privateBase second, the first is passed over
  // and the lock goes into the second. When none will do the path is empty, which the lock in turn
  // reports as a failure.
  const struct {
    const char* what;
    std::vector<std::string> bases;
    std::string expected;
  } cases[] = {
      {"private base", {privateBase, shared}, privateBase + "/stampix.lock"},
      {"shared base: a folder of our own in it", {shared}, shared + "/" + own + "/stampix.lock"},
      {"relative base skipped", {"run", shared}, shared + "/" + own + "/stampix.lock"},
      {"squatted: the next base", {squatted, privateBase}, privateBase + "/stampix.lock"},
      {"ours but open to others", {widened, privateBase}, privateBase + "/stampix.lock"},
      {"a link in place of the folder", {linked, privateBase}, privateBase + "/stampix.lock"},
      {"nothing will do", {squatted, "", "relative"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LockFileInstanceCheck::FirstPrivatePlace(c.bases), c.expected);
  }
  struct stat made {};
  // This folder was not made by the test but by FirstPrivatePlace in the cases above. The mask
  // drops the file type, so the mode must be exactly 0700, with no special bits.
  ASSERT_EQ(lstat((shared + "/" + own).c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 07777, 0700u);
}

TEST_F(LockFileInstanceCheckTest, DefaultPathPrefersThePrivateRuntimeDirectory) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string keep = saved != nullptr ? saved : "";
  setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  EXPECT_EQ(LockFileInstanceCheck::DefaultPath(":5.0"), dir_ + "/stampix-:5.0.lock");
  // Relative: ignored, as the base directory rules say.
  setenv("XDG_RUNTIME_DIR", "relative/run", 1);
  EXPECT_EQ(LockFileInstanceCheck::DefaultPath(":5").rfind("relative", 0), std::string::npos);
  if (saved != nullptr) {
    setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

// One name per screen however $DISPLAY spells it, another for each other
// display or screen: a lock never keeps an instance there from starting.
TEST(LockFileNameTest, EachScreenHasOneNameOfItsOwn) {
  const struct {
    const char* display;
    const char* name;
  } cases[] = {
      {":93", "stampix-:93.0.lock"},
      {":93.0", "stampix-:93.0.lock"},
      {"unix:93", "stampix-:93.0.lock"},
      {"unix:93.0", "stampix-:93.0.lock"},
      {":93.1", "stampix-:93.1.lock"},
      {":94", "stampix-:94.0.lock"},
      {"localhost:10.0", "stampix-localhost:10.0.lock"},
      {"host/unix:3", "stampix-host:3.0.lock"},
      {"/tmp/.X11-unix/X7", "stampix-_tmp_.X11-unix_X7.lock"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(LockFileInstanceCheck::LockFileName(c.display), c.name);
  }
}

TEST_F(LockFileInstanceCheckTest, LocksOfTwoDisplaysDoNotMeet) {
  LockFileInstanceCheck first(dir_ + "/" + LockFileInstanceCheck::LockFileName(":1"));
  LockFileInstanceCheck second(dir_ + "/" + LockFileInstanceCheck::LockFileName(":2"));
  LockFileInstanceCheck again(dir_ + "/" + LockFileInstanceCheck::LockFileName("unix:1.0"));
  EXPECT_TRUE(first.holds_lock());
  EXPECT_TRUE(second.holds_lock());
  EXPECT_TRUE(again.AnotherInstanceRunning());
}

}  // namespace
}  // namespace stampix
