#pragma once

#include <string>

#include "platform/instance_check.h"
#include "platform/posix/unique_fd.h"

namespace stampix {

// The single-instance lock: an flock on a file in the user's runtime
// directory, held for the life of this object. The kernel drops it when the
// process dies, so a crashed run never blocks the next start.
class LockFileInstanceCheck final : public InstanceCheck {
 public:
  explicit LockFileInstanceCheck(const std::string& path);
  LockFileInstanceCheck(const LockFileInstanceCheck&) = delete;
  LockFileInstanceCheck& operator=(const LockFileInstanceCheck&) = delete;

  // $XDG_RUNTIME_DIR/stampix.lock; /tmp/stampix-<uid>.lock without one.
  static std::string DefaultPath();

  bool AnotherInstanceRunning() override { return anotherRunning_; }
  // Whether this process holds the lock (false also when the file could
  // not be opened: the program then runs without the check).
  bool holds_lock() const { return fd_.valid() && !anotherRunning_; }

 private:
  UniqueFd fd_;
  bool anotherRunning_ = false;
};

}  // namespace stampix
