/*
 * Hides the foreground window when its program is on the skip list, by reporting 0 in its place.
 * Both public queries name windows through ProgramOf, which caches one window's name and notes the
 * last program that had one. ProgramInFront falls back on that note when the window in front gives
 * no name.
 */
#include "core/skip/skipping_window_text.h"

#include "core/log/log.h"

namespace stampix {

const std::u16string& SkippingWindowText::ProgramOf(WindowHandle window) {
  // A handle can be reused, so the cached name holds only while the identity matches too. Identity
  // 0 gives an empty name without asking the platform.
  const std::uint64_t identity = window != 0 ? windows_.WindowIdentity(window) : 0;
  if (window != namedWindow_ || identity != namedIdentity_) {
    namedWindow_ = window;
    namedIdentity_ = identity;
    namedProgram_ = identity != 0 ? names_.ProgramOf(window) : std::u16string();
    if (!namedProgram_.empty()) {
      lastProgram_ = namedProgram_;
      lastWindow_ = window;
    }
  }
  return namedProgram_;
}

WindowHandle SkippingWindowText::GetForegroundWindow() {
  const WindowHandle window = windows_.GetForegroundWindow();
  if (window == 0) return 0;
  if (!skipped_.Contains(ProgramOf(window))) {
    // Coming back to a skipped window after another one is logged again.
    loggedSkip_ = 0;
    return window;
  }
  // Once while it stays in front, not on every tick.
  if (window != loggedSkip_) Log(LogEvent::kSkipped, window, namedProgram_);
  loggedSkip_ = window;
  return 0;
}

std::u16string SkippingWindowText::ProgramInFront() {
  const WindowHandle window = windows_.GetForegroundWindow();
  // Asked afresh: a program may name its window only after mapping it.
  namedWindow_ = 0;
  const std::u16string& now = ProgramOf(window);
  programWindow_ = window;
  if (!now.empty()) return now;
  bool last = false;
  switch (names_.FallbackInFront()) {
    case ProgramFallback::kLastWhenUnnamed:
      last = true;
      break;
    case ProgramFallback::kLastWhenNoWindow:
      last = window == 0;
      break;
    case ProgramFallback::kNone:
      break;
  }
  // Keeps the window in step with the name returned: a fallback points to the last named window,
  // and no name means 0.
  programWindow_ = last && !lastProgram_.empty() ? lastWindow_ : 0;
  return last ? lastProgram_ : std::u16string();
}

}  // namespace stampix
