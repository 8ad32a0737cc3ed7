#pragma once

namespace stampix {

// Whether another instance of the program already runs for this user. The
// binding takes and holds the lock (a named mutex, a lock file) for the whole
// life of the process; the check itself only reports.
class InstanceCheck {
 public:
  virtual ~InstanceCheck() = default;
  virtual bool AnotherInstanceRunning() = 0;
};

}  // namespace stampix
