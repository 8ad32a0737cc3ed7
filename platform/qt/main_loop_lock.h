#pragma once

#include <mutex>

namespace stampix {

// The lock that the Qt thread shares with the stamping thread. The Qt
// thread holds it whenever it runs and lets go of it only while glib's loop
// sleeps in poll, so every handler on that thread, those of nested loops
// (menus, message boxes) included, runs under it without taking it, and
// the stamping thread is never kept waiting by a menu that stays open.
//
// One at a time: it puts its own poll function on glib's default context.
class MainLoopLock {
 public:
  MainLoopLock() = default;
  ~MainLoopLock();
  MainLoopLock(const MainLoopLock&) = delete;
  MainLoopLock& operator=(const MainLoopLock&) = delete;

  // On the Qt thread, once the application object exists. False when its
  // event loop is not glib's (QT_NO_GLIB, a Qt built without glib): then
  // nothing is held and the lock must not be used.
  bool HoldOnQtThread();

  // For the other thread (BasicLockable).
  void lock() { mutex_.lock(); }
  void unlock() { mutex_.unlock(); }

  // On the Qt thread: lets go of the lock for the life of the object, for
  // joining a thread that may be waiting for it.
  class Released {
   public:
    explicit Released(MainLoopLock& lock) : lock_(lock) { lock_.mutex_.unlock(); }
    ~Released() { lock_.mutex_.lock(); }
    Released(const Released&) = delete;
    Released& operator=(const Released&) = delete;

   private:
    MainLoopLock& lock_;
  };

 private:
  bool held() const;

  std::mutex mutex_;
};

}  // namespace stampix
