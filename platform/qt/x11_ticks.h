#pragma once

#include <QSocketNotifier>
#include <functional>

#include "platform/posix/realtime_wake_timer.h"
#include "platform/qt/stamping_thread.h"
#include "platform/qt/store/ini_settings_store.h"
#include "platform/xcb/x11_window_text.h"
#include "ui/tick_scheduler.h"

namespace stampix {

class Form1;
class MainLoopLock;
class Surroundings;
class X11TitleOverlay;

// Runs Form1's ticks on Linux: at once when an X event concerns the
// tracker or the settings folder changed (a second launch's show request),
// on a wall-clock timerfd at the instants the caption changes, and at the
// interval only while no window manager reports the active window.
//
// The timer and the X connection are waited for on the stamping thread.
// A tick that could show the options window (a show request may be
// waiting) runs on the Qt thread. The connection is read whenever it is
// readable, except for a moment after a tick wrote a title: the echo of
// the write, the replies that check it and the window manager's answers
// (openbox sets two properties of its own on each rename) come within a
// millisecond or two, and are read in one go instead of waking the
// process for each.
class X11Ticks {
 public:
  // Takes the timer (FormView::SetTimer) from view and the releases from releases; all
  // references must outlive this. lock: the main-loop lock the Qt thread
  // holds, null where there is none. serverGone runs on the Qt thread once
  // the X connection is found broken.
  X11Ticks(Form1& form, X11WindowText& windows, IniSettingsStore& settings, SchedulingView& view,
           ReleaseTicks& releases, MainLoopLock* lock, std::function<bool()> running,
           std::function<void()> serverGone);
  ~X11Ticks();
  X11Ticks(const X11Ticks&) = delete;
  X11Ticks& operator=(const X11Ticks&) = delete;

  // Around the Qt event loop, on the Qt thread.
  bool Start() { return thread_.Start(); }
  void Stop() { thread_.Stop(); }

  // After each tick the overlay follows the stamped window, composing its
  // label from clock; both must outlive this. Null for none.
  void SetTitleOverlay(X11TitleOverlay* overlay, Surroundings* clock);

  const TickScheduler& scheduler() const { return scheduler_; }
  const RealtimeWakeTimer& timer() const { return timer_; }

 private:
  void Run();
  void RunTicks();
  void ConnectionReadable();
  bool TickMayShowWindow() const;
  void FollowWithOverlay();

  Form1& form_;
  X11WindowText& windows_;
  IniSettingsStore& settings_;
  SchedulingView& view_;
  ReleaseTicks& releases_;
  RealtimeWakeTimer timer_;
  TickScheduler scheduler_;
  QSocketNotifier settingsChanged_;
  std::function<void()> serverGone_;
  X11TitleOverlay* overlay_ = nullptr;
  Surroundings* overlayClock_ = nullptr;
  StampingThread thread_;
};

}  // namespace stampix
