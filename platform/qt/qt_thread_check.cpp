/*
 * Ends the process when widget code runs on a thread other than the application object's.
 */
#include "platform/qt/qt_thread_check.h"

#if STAMPIX_CHECK_QT_THREAD

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace stampix {

void ExpectQtThread(const char* where) {
  const QCoreApplication* app = QCoreApplication::instance();
  // Before the application object exists, or after it is gone, there is no thread to compare with.
  if (app == nullptr || QThread::currentThread() == app->thread()) [[likely]] {
    return;
  }
  static std::once_flag reported;
  std::call_once(reported, [where] {
    std::fprintf(stderr, "stampix: widget code off the Qt thread in %s\n", where);
    std::fflush(stderr);
  });
  std::abort();
}

}  // namespace stampix

#endif
