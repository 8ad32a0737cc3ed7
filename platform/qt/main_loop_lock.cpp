/*
 * Swaps glib's poll function for one that gives up a mutex just while it sleeps, so the Qt thread
 * takes the lock once and the other thread gets its turn between bursts of events.
 */
#include "platform/qt/main_loop_lock.h"

#include <glib.h>

#include <QAbstractEventDispatcher>

namespace stampix {

namespace {

std::mutex* pollingLock = nullptr;

gint PollWithoutLock(GPollFD* fds, guint count, gint timeoutMs) {
  pollingLock->unlock();
  const gint ready = g_poll(fds, count, timeoutMs);
  pollingLock->lock();
  return ready;
}

}  // namespace

bool MainLoopLock::HoldOnQtThread() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  // Qt's main thread iterates glib's default context.
  if (pollingLock != nullptr || dispatcher == nullptr ||
      !dispatcher->inherits("QEventDispatcherGlib")) {
    return false;
  }
  // Locked before the poll function goes in, because PollWithoutLock starts by unlocking a mutex
  // its thread must own.
  mutex_.lock();
  pollingLock = &mutex_;
  g_main_context_set_poll_func(g_main_context_default(), PollWithoutLock);
  return true;
}

bool MainLoopLock::held() const { return pollingLock == &mutex_; }

MainLoopLock::~MainLoopLock() {
  if (!held()) return;
  g_main_context_set_poll_func(g_main_context_default(), nullptr);
  pollingLock = nullptr;
  mutex_.unlock();
}

}  // namespace stampix
