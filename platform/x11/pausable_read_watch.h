#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "platform/posix/unique_fd.h"

namespace stampix {

// Calls back whenever a descriptor can be read, except while paused.
//
// The event loop watches an epoll set that holds the descriptor, not the
// descriptor itself: a pause and a resume then change only that set. A Qt
// socket notifier switched off and on instead costs the glib loop a wakeup
// of its own each time. Where no epoll set can be had, the notifier on the
// descriptor is switched.
class PausableReadWatch {
 public:
  PausableReadWatch(int fd, std::function<void()> readable);
  PausableReadWatch(const PausableReadWatch&) = delete;
  PausableReadWatch& operator=(const PausableReadWatch&) = delete;

  void Pause();
  void Resume();
  bool paused() const { return paused_; }

 private:
  bool Listen(bool listening);
  // The event loop's notifier, on the epoll set or on the descriptor.
  void Watch(int fd);

  int fd_;
  std::function<void()> readable_;
  UniqueFd epoll_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool paused_ = false;
};

}  // namespace stampix
