#pragma once

namespace stampix {

// How a second launch's show request reaches the running instance.
enum class ShowRequestRoute {
  kSettingsStore,  // the check has no channel of its own: "ShowNow" carries it
  kDelivered,      // sent to the very instance the check found
  kFailed,         // the check's channel refused it; the binding said why
};

// Whether another instance of the program already runs for this user (on
// X11: on this display). The binding takes and holds the lock (a named
// mutex, a lock file, a selection) for the whole life of the process; the
// check itself only reports.
class InstanceCheck {
 public:
  virtual ~InstanceCheck() = default;
  virtual bool AnotherInstanceRunning() = 0;
  // For a second launch: hands the running instance its show request where
  // the check reaches that instance itself, so that the request is answered
  // by the instance it was meant for and no other sharing the store.
  virtual ShowRequestRoute SendShowRequest() { return ShowRequestRoute::kSettingsStore; }
};

}  // namespace stampix
