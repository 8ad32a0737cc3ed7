#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/wake_timer.h"
#include "platform/win32/native_handles.h"
#include "ui/tick_scheduler.h"

namespace stampix {
class Form1;
}

namespace stampix::win32 {

// Runs Form1's ticks on Windows: at once on the WinEvents of a foreground
// change, a rename or the end of the target; on a waitable timer at the
// wall-clock instants the caption changes; and at once when the settings
// key changes (a second launch's show request). A thread of its own waits
// for the timer and the key and posts to a hidden window of ours; every
// tick runs on the UI thread.
class Win32Ticks final : public WakeTimer {
 public:
  // Takes FormPart::kTimer from view and the releases from releases; all
  // references must outlive this. settingsKey: below HKEY_CURRENT_USER.
  Win32Ticks(Form1& form, SchedulingView& view, ReleaseTicks& releases, std::wstring settingsKey,
             std::function<bool()> running);
  ~Win32Ticks() override;
  Win32Ticks(const Win32Ticks&) = delete;
  Win32Ticks& operator=(const Win32Ticks&) = delete;

  // Before Form_Load. Where the hooks are missing or deliver nothing, the
  // foreground is watched every few milliseconds and a safety tick at the
  // interval catches renames and closed targets.
  bool Start(HINSTANCE instance);

  WallReading Read() override;
  void WakeAt(std::int64_t utcMilliseconds) override;
  void Cancel() override;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static void CALLBACK WinEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                LONG child, DWORD thread, DWORD time);
  void PostWake();
  void Wait();
  bool WatchSettings();

  Form1& form_;
  SchedulingView& view_;
  ReleaseTicks& releases_;
  std::wstring settingsKey_;
  TickScheduler scheduler_;
  UniqueWindow window_;
  UniqueKernelHandle timer_;
  UniqueKernelHandle stop_;
  UniqueKernelHandle settingsChanged_;
  UniqueRegistryKey watchedKey_;  // used by the waiting thread only
  HWINEVENTHOOK hooks_[3] = {};
  bool pollForeground_ = false;  // set before the waiting thread starts
  std::atomic<bool> wakePosted_{false};
  std::thread waiter_;
};

}  // namespace stampix::win32
