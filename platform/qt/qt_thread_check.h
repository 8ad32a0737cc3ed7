#pragma once

namespace stampix {

// Widgets belong to the thread that runs the application object. Form1's
// handlers may run on the stamping thread (under the main-loop lock), so a
// widget reached from one is a bug that only shows as a rare crash; where
// the check is built in (debug and test builds), such a call reports where
// it came from (where: the entry point's name) on stderr, once, and aborts.
#if STAMPIX_CHECK_QT_THREAD
void ExpectQtThread(const char* where);
#else
inline void ExpectQtThread(const char* /*where*/) {}
#endif

}  // namespace stampix
