#pragma once

#include <QSocketNotifier>
#include <functional>

#include "platform/x11/ini_settings_store.h"
#include "platform/x11/realtime_wake_timer.h"
#include "platform/x11/x11_window_text.h"
#include "ui/tick_scheduler.h"

namespace stampix {

class Form1;

// Runs Form1's ticks on Linux: at once when a pumped X event concerns the
// tracker or the settings folder changed (a second launch's show request),
// on a wall-clock timerfd at the instants the caption changes, and at the
// interval only while no window manager reports the active window.
class X11Ticks {
 public:
  // Takes FormPart::kTimer from view and the releases from releases; all
  // references must outlive this.
  X11Ticks(Form1& form, X11WindowText& windows, IniSettingsStore& settings, SchedulingView& view,
           ReleaseTicks& releases, std::function<bool()> running);
  ~X11Ticks();
  X11Ticks(const X11Ticks&) = delete;
  X11Ticks& operator=(const X11Ticks&) = delete;

  // Call after X11WindowText::PumpEvents.
  void EventsPumped();

  const TickScheduler& scheduler() const { return scheduler_; }
  const RealtimeWakeTimer& timer() const { return timer_; }

 private:
  void Run();

  Form1& form_;
  X11WindowText& windows_;
  IniSettingsStore& settings_;
  SchedulingView& view_;
  ReleaseTicks& releases_;
  RealtimeWakeTimer timer_;
  TickScheduler scheduler_;
  QSocketNotifier settingsChanged_;
};

}  // namespace stampix
