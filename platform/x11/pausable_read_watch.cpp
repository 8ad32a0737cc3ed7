#include "platform/x11/pausable_read_watch.h"

#include <sys/epoll.h>

#include <cstdint>
#include <cstdio>

namespace stampix {

PausableReadWatch::PausableReadWatch(int fd, std::function<void()> readable)
    : fd_(fd), readable_(std::move(readable)), epoll_(::epoll_create1(EPOLL_CLOEXEC)) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = fd_;
  if (!epoll_.valid() || ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, fd_, &event) != 0) {
    epoll_.reset();
    Watch(fd_);
    return;
  }
  // Level-triggered: the set reads as ready while the descriptor does.
  Watch(epoll_.get());
}

void PausableReadWatch::Pause() {
  if (!paused_ && Listen(false)) paused_ = true;
}

void PausableReadWatch::Resume() {
  if (!paused_) return;
  paused_ = false;
  if (!Listen(true)) {
    // Never left deaf: watch the descriptor itself from here on.
    std::perror("stampix: resuming a paused watch");
    Watch(fd_);
    epoll_.reset();
  }
}

bool PausableReadWatch::Listen(bool listening) {
  if (!epoll_.valid()) {
    notifier_->setEnabled(listening);
    return true;
  }
  // A hang-up or an error is reported all the same.
  epoll_event event{};
  event.events = listening ? std::uint32_t{EPOLLIN} : 0U;
  event.data.fd = fd_;
  return ::epoll_ctl(epoll_.get(), EPOLL_CTL_MOD, fd_, &event) == 0;
}

void PausableReadWatch::Watch(int fd) {
  notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readable_(); });
}

}  // namespace stampix
