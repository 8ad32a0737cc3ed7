// The clock reading itself follows a replaced /etc/localtime. Runs in a
// child process with a mount namespace of its own, where /etc is an empty
// tmpfs holding only the zone link; needs the right to make one (root).
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "platform/posix/posix_surroundings.h"

namespace stampix {
namespace {

constexpr int kSkip = 77;
constexpr const char* kBerlin = "/usr/share/zoneinfo/Europe/Berlin";
constexpr const char* kTokyo = "/usr/share/zoneinfo/Asia/Tokyo";

int UtcHour() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return utc.tm_hour;
}

// Whether clock's hour is UTC's plus one of the offsets, read around it.
bool HourIsUtcPlus(PosixSurroundings& clock, std::initializer_list<int> offsets) {
  const int before = UtcHour();
  const int hour = clock.Now().hour;
  const int after = UtcHour();
  for (int offset : offsets) {
    if (hour == (before + offset) % 24 || hour == (after + offset) % 24) return true;
  }
  std::fprintf(stderr, "hour %d, UTC %d..%d\n", hour, before, after);
  return false;
}

// The child's whole run: 0 when the reading followed, kSkip when the
// namespace could not be had, another code for each failed step.
int FollowInANamespaceOfItsOwn() {
  if (access(kBerlin, R_OK) != 0 || access(kTokyo, R_OK) != 0) return kSkip;
  if (unshare(CLONE_NEWNS) != 0) return kSkip;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kSkip;
  if (mount("tmpfs", "/etc", "tmpfs", 0, "mode=0755") != 0) return kSkip;
  if (symlink(kBerlin, "/etc/localtime") != 0) return 2;
  unsetenv("TZ");

  PosixSurroundings clock;
  if (!HourIsUtcPlus(clock, {1, 2})) return 3;  // CET or CEST
  if (!HourIsUtcPlus(clock, {1, 2})) return 4;  // no change, no other zone
  // As timedatectl does: a new link renamed over the old one.
  if (symlink(kTokyo, "/etc/localtime.new") != 0) return 5;
  if (rename("/etc/localtime.new", "/etc/localtime") != 0) return 6;
  if (!HourIsUtcPlus(clock, {9})) return 7;  // the very next reading
  return 0;
}

TEST(ZoneReadingTest, TheNextReadingAfterTheZoneFileWasReplacedIsInTheNewZone) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(FollowInANamespaceOfItsOwn());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kSkip) GTEST_SKIP() << "no mount namespace of its own (needs root)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the step that failed (see the child's line above)";
}

}  // namespace
}  // namespace stampix
