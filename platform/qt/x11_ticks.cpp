#include "platform/qt/x11_ticks.h"

#include <chrono>

#include "core/composer/overlay_text.h"
#include "core/tracker/title_tracker.h"
#include "platform/qt/x11_title_overlay.h"
#include "ui/form1.h"

namespace stampix {

namespace {

// How long after a write the connection is left unread. Whatever comes
// meanwhile (a rename, the foreground moving) waits at most this long.
constexpr std::chrono::milliseconds kEchoWindow{2};

}  // namespace

X11Ticks::X11Ticks(Form1& form, X11WindowText& windows, IniSettingsStore& settings,
                   SchedulingView& view, ReleaseTicks& releases, MainLoopLock* lock,
                   std::function<bool()> running, std::function<void()> serverGone)
    : form_(form),
      windows_(windows),
      settings_(settings),
      view_(view),
      releases_(releases),
      timer_([this] { Run(); }),
      scheduler_(form, timer_, std::move(running)),
      settingsChanged_(settings.ChangeFd(), QSocketNotifier::Read),
      serverGone_(std::move(serverGone)),
      thread_(lock, timer_.fd(), windows.ConnectionFd(),
              {.timerReadable = [this] { timer_.Expired(); },
               .connectionReadable = [this] { ConnectionReadable(); }}) {
  view_.SetScheduler(&scheduler_);
  releases_.SetScheduler(&scheduler_);
  // Until the first tick has asked, a window manager is not known to run.
  scheduler_.SetSafetyTick(true);
  if (settings.ChangeFd() < 0) {
    settingsChanged_.setEnabled(false);
  } else {
    settings_.FolderEventsReady();  // from here on the notifier reads the watch
  }
  QObject::connect(&settingsChanged_, &QSocketNotifier::activated, [this] {
    settings_.FolderEventsReady();
    // A show request left in the settings file is answered at once.
    Run();
  });
  windows_.SetSocketWatchedByEventLoop(true);
}

X11Ticks::~X11Ticks() {
  thread_.Stop();
  windows_.SetEventObserver(nullptr);
  view_.SetScheduler(nullptr);
  releases_.SetScheduler(nullptr);
}

void X11Ticks::ConnectionReadable() {
  if (!windows_.PumpEvents()) {
    thread_.StopWatchingConnection();
    if (thread_.onThisThread()) {
      thread_.RunOnQtThread(serverGone_);
    } else {
      serverGone_();
    }
    return;
  }
  if (windows_.TakeTrackerEvent()) {
    Run();
    return;
  }
  if (overlay_ == nullptr) return;
  overlay_->Update();  // a move or restack of the window it is over
  // Its reads may have queued events that the connection's watch never sees.
  if (windows_.TakeTrackerEvent()) Run();
}

void X11Ticks::SetTitleOverlay(X11TitleOverlay* overlay, Surroundings* clock) {
  overlay_ = overlay;
  overlayClock_ = clock;
  if (overlay_ == nullptr) {
    windows_.SetEventObserver(nullptr);
    return;
  }
  windows_.SetEventObserver([this](const xcb_generic_event_t& event) { overlay_->Observe(event); });
}

// Over the window that holds the stamp while it is in front, with what the
// stamp adds to its caption, as the user chose for its program; nowhere
// while stamping or the labels are off.
void X11Ticks::FollowWithOverlay() {
  if (overlay_ == nullptr || windows_.ConnectionBroken()) return;
  const TitleTracker& tracker = form_.Tracker();
  const WindowHandle target = tracker.hWndTarget();
  const bool stamping = target != 0 && target == tracker.hWndActive() && form_.TimerEnabled() &&
                        !form_.DisableChecked();
  if (!stamping || !form_.TitleLabelsOn()) {
    overlay_->Follow(0, u"", windows_.ForegroundReported());
    return;
  }
  overlay_->Follow(
      target,
      [this] {
        return ComposeOverlayText({form_.FormatText(), u"", nullptr, form_.AmPmValue() != 0},
                                  *overlayClock_);
      },
      windows_.ForegroundReported(), form_.TitleLabelChoiceFor(target));
}

// Widgets are the Qt thread's; a tick reaches them only when it answers a
// show request, which it can find only in a file read anew.
bool X11Ticks::TickMayShowWindow() const { return settings_.MayChangeOnNextRead(); }

void X11Ticks::Run() {
  if (thread_.onThisThread() && TickMayShowWindow()) {
    thread_.RunOnQtThread([this] { Run(); });
    return;
  }
  const std::uint64_t writes = windows_.writes();
  RunTicks();
  // A write while the connection is already left unread does not put the
  // read off further: it comes at most kEchoWindow after the first write.
  if (windows_.writes() != writes && !windows_.ConnectionBroken()) {
    thread_.PauseConnection(kEchoWindow);
  }
}

void X11Ticks::RunTicks() {
  for (int round = 0;; ++round) {
    // The tick drains what is queued before it reads.
    windows_.TakeTrackerEvent();
    scheduler_.Wake();
    // What the tick learnt about the window manager; a change asks for one
    // more tick, which sets the timer anew.
    scheduler_.SetSafetyTick(!windows_.ForegroundReported());
    // Before the look for queued events: its reads may queue some.
    FollowWithOverlay();
    // Events that came in with the tick's replies wait in xcb's queue, where
    // the connection's watch never sees them.
    if (windows_.ConnectionBroken() || !windows_.TakeTrackerEvent()) return;
    if (round == 3) {
      scheduler_.Notice();  // the rest after the other events that wait
      return;
    }
  }
}

}  // namespace stampix
