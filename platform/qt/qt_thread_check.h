#pragma once

#include <source_location>

namespace stampix {

// Widgets belong to the thread that runs the application object. Form1's
// handlers may run on the stamping thread (under the main-loop lock), so a
// widget reached from one is a bug that only shows as a rare crash; where
// the check is built in (debug and test builds), such a call reports where
// it came from on stderr, once, and aborts.
#if STAMPIX_CHECK_QT_THREAD
void ExpectQtThread(std::source_location where = std::source_location::current());
#else
inline void ExpectQtThread(std::source_location = std::source_location::current()) {}
#endif

}  // namespace stampix
