#pragma once

#include <algorithm>
#include <chrono>

namespace stampix::win32 {

// How often a foreground watch looks where the system reports no foreground
// changes: often for a while after a change (the user is switching windows),
// then less and less often while nothing changes, each look costing a
// server round trip under Wine. Also when a tick is due for renames and
// closed windows, which no event reports there either.
//
// What Wine 8 reports, probed with windows brought to the front by a
// program, by a click and by keys sent through its X window:
// RegisterShellHookWindow fails; global WH_SHELL and WH_CBT hooks from an
// exe run only in processes of that same exe (HSHELL_WINDOWCREATED, never an
// activation) and outlive it until the wineserver ends; WinEvent hooks, in
// context or out of it, get no EVENT_SYSTEM_FOREGROUND (nor any event but
// EVENT_OBJECT_CREATE); Alt+Tab switches nothing. Input is seen: WH_MOUSE_LL
// and WH_KEYBOARD_LL get every press, release and move, at about 9 wake-ups
// of the process per mouse move, each move held until the hook answers; raw
// input (RIDEV_INPUTSINK) gets the same, posted, at about 4. Watching the
// presses that way made a clicked window's stamp come within 19 ms, but cost
// 1.1 to 1.4 % of a core while the mouse moves (0.12 % without), so the
// watch goes by this pace alone.
class ForegroundWatchPace {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kBusyStep{15};
  static constexpr std::chrono::milliseconds kIdleStep{250};
  static constexpr std::chrono::milliseconds kBusyFor{1000};
  static constexpr std::chrono::milliseconds kSafetyTickEvery{1000};

  explicit ForegroundWatchPace(Clock::time_point now) : lastChange_(now), lastTick_(now) {}

  // After a look at `now`; changed: the foreground differed from the last
  // look. Returns whether a tick is due.
  bool Looked(Clock::time_point now, bool changed) {
    if (changed) lastChange_ = now;
    step_ = now - lastChange_ < kBusyFor ? kBusyStep : std::min(step_ * 2, kIdleStep);
    if (changed || now - lastTick_ >= kSafetyTickEvery) {
      lastTick_ = now;
      return true;
    }
    return false;
  }
  // A tick ran for another reason (the clock), which counts as the safety tick.
  void Ticked(Clock::time_point now) { lastTick_ = now; }
  // How long until the next look.
  std::chrono::milliseconds Step() const { return step_; }

 private:
  Clock::time_point lastChange_;
  Clock::time_point lastTick_;
  std::chrono::milliseconds step_ = kBusyStep;
};

}  // namespace stampix::win32
