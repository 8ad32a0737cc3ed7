#pragma once

#include <QObject>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/posix/unique_fd.h"

namespace stampix {

class MainLoopLock;

// Waits on a thread of its own for the wake-up timer and the X connection,
// so that stamping does not wake the Qt event loop: on an idle machine one
// wakeup of the Qt loop costs more than the stamp it brings. The handlers
// run on this thread under the main-loop lock; where there is no such lock
// they run on the Qt thread, while this thread waits for them.
//
// The connection can be left unread for a moment (the echoes of a write
// are then read in one go); a hang-up is seen only once the pause is over.
class StampingThread {
 public:
  struct Handlers {
    std::function<void()> timerReadable;
    // Also once a pause of the connection is over.
    std::function<void()> connectionReadable;
  };

  // lock: null to run the handlers on the Qt thread. The descriptors stay
  // the caller's; -1 for one that is not there.
  StampingThread(MainLoopLock* lock, int timerFd, int connectionFd, Handlers handlers);
  ~StampingThread();
  StampingThread(const StampingThread&) = delete;
  StampingThread& operator=(const StampingThread&) = delete;

  // On the Qt thread (holding the lock, if there is one). Start reports a
  // thread that could not be made.
  bool Start();
  void Stop();

  // From a handler or the Qt thread. A pause asked for while one lasts
  // does not extend it.
  void PauseConnection(std::chrono::microseconds pause);
  void StopWatchingConnection();

  // Runs call on the Qt thread, through its event loop; never after Stop.
  void RunOnQtThread(std::function<void()> call);

  bool onThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  using Clock = std::chrono::steady_clock;

  void Loop();
  void RunHandlers(bool timer, bool connection, bool pauseOver);
  bool ConnectionLeftUnread();
  void WakeLoop();

  MainLoopLock* lock_;
  int timerFd_;
  int connectionFd_;
  Handlers handlers_;
  UniqueFd wake_;
  // Lives on the Qt thread; calls queued to it die with it.
  QObject qtThread_;
  std::thread thread_;

  std::mutex state_;  // guards what follows
  std::condition_variable handled_;
  bool stopping_ = false;
  bool watching_ = true;
  std::optional<Clock::time_point> pauseEnd_;
  bool handing_ = false;  // handlers queued to the Qt thread, not yet run
};

}  // namespace stampix
