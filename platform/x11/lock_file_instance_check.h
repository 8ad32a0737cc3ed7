#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/instance_check.h"
#include "platform/posix/unique_fd.h"

namespace stampix {

// The single-instance lock: an flock on a file in a folder only this user
// may enter, held for the life of this object. The kernel drops it when the
// process dies, so a crashed run never blocks the next start. A lock that
// cannot be taken, or a file or folder someone else could have made, means
// the check cannot tell whether another instance runs (failure()).
class LockFileInstanceCheck final : public InstanceCheck {
 public:
  explicit LockFileInstanceCheck(const std::string& path);
  LockFileInstanceCheck(const LockFileInstanceCheck&) = delete;
  LockFileInstanceCheck& operator=(const LockFileInstanceCheck&) = delete;

  // The lock's place for this user and X display (as $DISPLAY spells it):
  // LockFileName(display) in $XDG_RUNTIME_DIR, else in /tmp, else in
  // $XDG_CACHE_HOME (~/.cache); see FirstPrivatePlace. Empty when none of
  // them will do.
  static std::string DefaultPath(std::string_view display);
  // "stampix-<host>:<number>.<screen>.lock", the same for every spelling
  // of one screen (":5", ":5.0", "unix:5"), so that an instance on another
  // display or screen never finds it taken.
  static std::string LockFileName(std::string_view display);
  // bases/fileName for the first base that is a private folder of this
  // user; else bases/stampix-<uid>/fileName, that folder made private
  // (mode 0700) and checked to be ours, as another user could have made it
  // first. Bases that are not absolute paths are skipped.
  static std::string FirstPrivatePlace(const std::vector<std::string>& bases,
                                       std::string_view fileName = "stampix.lock");

  bool AnotherInstanceRunning() override { return anotherRunning_; }
  // Whether this process holds the lock.
  bool holds_lock() const { return fd_.valid() && !anotherRunning_; }
  // Why the check cannot tell; empty when it can.
  const std::string& failure() const { return failure_; }

 private:
  UniqueFd fd_;
  bool anotherRunning_ = false;
  std::string failure_;
};

}  // namespace stampix
