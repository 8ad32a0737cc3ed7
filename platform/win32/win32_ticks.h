#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/wake_timer.h"
#include "platform/win32/native_handles.h"
#include "ui/tick_scheduler.h"

namespace stampix {
class Form1;
class Surroundings;
}  // namespace stampix

namespace stampix::win32 {

class Win32TitleOverlay;

// Runs Form1's ticks on Windows: at once on the WinEvents of a foreground
// change, a rename or the end of the target; on a waitable timer at the
// wall-clock instants the caption changes; and at once when the settings
// key changes (a second launch's show request). A thread of its own waits
// for the timer and the key and posts to a hidden window of ours; every
// tick runs on the UI thread.
//
// Test switch: with STAMPIX_TEST_EVENTS_ONLY=1 in the environment the
// foreground watch and the safety tick stay off under Wine too, so that the
// end-to-end tests, whose windows raise the WinEvents themselves, run the
// path that Windows takes.
class Win32Ticks final : public WakeTimer {
 public:
  // Takes the timer (FormView::SetTimer) from view and the releases from releases; all
  // references must outlive this. settingsKey: below HKEY_CURRENT_USER.
  Win32Ticks(Form1& form, SchedulingView& view, ReleaseTicks& releases, std::wstring settingsKey,
             std::function<bool()> running);
  ~Win32Ticks() override;
  Win32Ticks(const Win32Ticks&) = delete;
  Win32Ticks& operator=(const Win32Ticks&) = delete;

  // Before Form_Load. Where the hooks are missing or deliver nothing, the
  // foreground is watched, every few milliseconds after a change and less
  // often while nothing changes, and a tick at least once a second catches
  // renames and closed targets. False when something the ticks need could
  // not be made; failure() then names the call and the system's reason.
  bool Start(HINSTANCE instance);
  const std::u16string& failure() const { return failure_; }

  // After each tick the overlay follows the stamped window, composing its
  // label from clock; both must outlive this. Null for none.
  void SetTitleOverlay(Win32TitleOverlay* overlay, Surroundings* clock);

  WallReading Read() override;
  void WakeAt(std::int64_t utcMilliseconds) override;
  void Cancel() override;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static void CALLBACK WinEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                LONG child, DWORD thread, DWORD time);
  bool Fail(std::u16string_view call);
  void PostWake();
  void Wait();
  bool WatchSettings();
  // The due tick(s), then a re-check armed while nobody's window is in front.
  void TickNow();
  // The due tick(s), then the label over the window they stamped.
  void Tick();
  void FollowWithOverlay();
  void RecheckWhileNoForeground();

  Form1& form_;
  SchedulingView& view_;
  ReleaseTicks& releases_;
  std::wstring settingsKey_;
  TickScheduler scheduler_;
  UniqueWindow window_;
  UniqueSessionNotification sessionNotification_;  // before window_ goes
  UniqueKernelHandle timer_;
  UniqueKernelHandle stop_;
  UniqueKernelHandle settingsChanged_;
  UniqueRegistryKey watchedKey_;  // used by the waiting thread only
  std::array<UniqueWinEventHook, 3> hooks_;
  bool pollForeground_ = false;  // set before the waiting thread starts
  bool timerFailureReported_ = false;
  unsigned noForegroundRecheckMs_ = 0;  // 0: no re-check armed
  std::u16string failure_;
  Win32TitleOverlay* overlay_ = nullptr;
  Surroundings* overlayClock_ = nullptr;
  std::atomic<bool> wakePosted_{false};
  std::thread waiter_;
};

}  // namespace stampix::win32
