#include "platform/x11/quit_signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace stampix {

namespace {

sigset_t QuitSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  // Their default would end the process on the spot, leaving the stamp in
  // the title and the options unsaved.
  sigaddset(&set, SIGQUIT);
  sigaddset(&set, SIGUSR1);
  sigaddset(&set, SIGUSR2);
  sigaddset(&set, SIGALRM);
  return set;
}

}  // namespace

bool QuitSignals::Block() {
  // A write to a pipe whose reader left (stderr at logout) fails with EPIPE
  // instead of ending the process before its shut-down.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  const bool pipeIgnored = sigaction(SIGPIPE, &ignore, nullptr) == 0;
  const sigset_t set = QuitSet();
  return pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0 && pipeIgnored;
}

QuitSignals::QuitSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
  const sigset_t set = QuitSet();
  fd_.reset(signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK));
  if (!fd_.valid()) {
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(fd_.get(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    signalfd_siginfo info{};
    // Reads until the non-blocking descriptor is empty, as several signals may be pending at one
    // activation.
    while (read(fd_.get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
      onSignal_(static_cast<int>(info.ssi_signo));
    }
  });
}

QuitSignals::~QuitSignals() {
  // The notifier goes before the descriptor it watches.
  notifier_.reset();
}

}  // namespace stampix
