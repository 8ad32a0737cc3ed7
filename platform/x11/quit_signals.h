#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "platform/posix/unique_fd.h"

namespace stampix {

// The signals that would end the process (TERM, INT, HUP, QUIT, USR1, USR2,
// ALRM) as events of the Qt loop, through a signalfd; SIGPIPE ignored.
// Block() must run first in main, before any thread starts, so that no
// thread takes the signals the default way.
class QuitSignals {
 public:
  static bool Block();

  explicit QuitSignals(std::function<void(int)> onSignal);
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  bool active() const { return fd_.valid(); }

 private:
  UniqueFd fd_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void(int)> onSignal_;
};

}  // namespace stampix
