#include "core/skip/skipping_window_text.h"

#include "core/log/log.h"

namespace stampix {

const std::u16string& SkippingWindowText::ProgramOf(WindowHandle window) {
  const std::uint64_t identity = window != 0 ? windows_.WindowIdentity(window) : 0;
  if (window != namedWindow_ || identity != namedIdentity_) {
    namedWindow_ = window;
    namedIdentity_ = identity;
    namedProgram_ = identity != 0 ? names_.ProgramOf(window) : std::u16string();
    if (!namedProgram_.empty()) lastProgram_ = namedProgram_;
  }
  return namedProgram_;
}

WindowHandle SkippingWindowText::GetForegroundWindow() {
  const WindowHandle window = windows_.GetForegroundWindow();
  if (window == 0) return 0;
  if (!skipped_.Contains(ProgramOf(window))) {
    loggedSkip_ = 0;
    return window;
  }
  // Once while it stays in front, not on every tick.
  if (window != loggedSkip_) Log(LogEvent::kSkipped, window, namedProgram_);
  loggedSkip_ = window;
  return 0;
}

std::u16string SkippingWindowText::ProgramInFront() {
  const std::u16string& now = ProgramOf(windows_.GetForegroundWindow());
  return now.empty() ? lastProgram_ : now;
}

}  // namespace stampix
