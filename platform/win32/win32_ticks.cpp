#include "platform/win32/win32_ticks.h"

#include <algorithm>

#include "core/composer/overlay_text.h"
#include "core/tracker/title_tracker.h"
#include "platform/win32/console_output.h"
#include "platform/win32/foreground_watch_pace.h"
#include "platform/win32/last_error_text.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_program_names.h"
#include "platform/win32/win32_surroundings.h"
#include "platform/win32/win32_title_overlay.h"
#include "platform/win32/window_handle.h"
#include "ui/form1.h"

namespace stampix::win32 {

namespace {

constexpr const wchar_t* kClassName = L"Quillon.Stampix.Ticks";
constexpr UINT kWakeMessage = WM_APP + 40;
constexpr UINT kSettingsMessage = WM_APP + 41;
constexpr UINT_PTR kNoForegroundTimer = 1;
// After unlock, UAC or the screen saver nobody's window may be in front, and
// no event may come when one is: look again, less often the longer it lasts.
constexpr unsigned kFirstNoForegroundRecheckMs = 100;
constexpr unsigned kLastNoForegroundRecheckMs = 2000;
// 100 ns units from 1601-01-01 to 1970-01-01.
constexpr long long kUnixEpochInFileTime = 116444736000000000LL;

// Nothing, the desktop, or a surface of the shell (where the focus goes when
// the last window closes, and after an unlock).
bool NobodysWindowInFront() {
  const HWND front = ::GetForegroundWindow();
  return front == nullptr || front == ::GetDesktopWindow() ||
         IsShellSurface(front, SystemWindowFacts());
}

bool TestSwitchOn(const wchar_t* name) {
  wchar_t value[4] = {};
  const DWORD length = ::GetEnvironmentVariableW(name, value, 4);
  return length == 1 && value[0] == L'1';
}

void Report(const std::u16string& line) {
  WriteOutput(OutputStream::kErr, u"stampix: " + line + u"\n");
}

// WinEvent callbacks carry no context; one instance per process.
Win32Ticks* instance = nullptr;

}  // namespace

Win32Ticks::Win32Ticks(Form1& form, SchedulingView& view, ReleaseTicks& releases,
                       std::wstring settingsKey, std::function<bool()> running)
    : form_(form),
      view_(view),
      releases_(releases),
      settingsKey_(std::move(settingsKey)),
      scheduler_(form, *this, std::move(running)) {
  view_.SetScheduler(&scheduler_);
  releases_.SetScheduler(&scheduler_);
}

Win32Ticks::~Win32Ticks() {
  view_.SetScheduler(nullptr);
  releases_.SetScheduler(nullptr);
  for (UniqueWinEventHook& hook : hooks_) hook.reset();
  if (waiter_.joinable()) {
    ::SetEvent(stop_.get());
    waiter_.join();
  }
  if (instance == this) instance = nullptr;
}

bool Win32Ticks::Fail(std::u16string_view call) {
  failure_ = FailedCallText(call, ::GetLastError());
  return false;
}

bool Win32Ticks::Start(HINSTANCE module) {
  instance = this;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &Win32Ticks::Procedure;
  windowClass.hInstance = module;
  windowClass.lpszClassName = kClassName;
  if (::RegisterClassExW(&windowClass) == 0) return Fail(u"RegisterClassExW");
  // A hidden top-level window, not a message-only one: WM_TIMECHANGE is
  // broadcast to top-level windows only.
  window_.reset(::CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, module, nullptr));
  if (!window_) return Fail(u"CreateWindowExW");
  timer_.reset(::CreateWaitableTimerW(nullptr, FALSE, nullptr));
  if (!timer_) return Fail(u"CreateWaitableTimerW");
  stop_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  settingsChanged_.reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if (!stop_ || !settingsChanged_) return Fail(u"CreateEventW");

  if (::WTSRegisterSessionNotification(window_.get(), NOTIFY_FOR_THIS_SESSION)) {
    sessionNotification_.reset(window_.get());
  } else {
    Report(FailedCallText(u"WTSRegisterSessionNotification", ::GetLastError()) +
           u"; after an unlock stamping waits for the next window change");
  }

  const DWORD events[] = {EVENT_SYSTEM_FOREGROUND, EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_DESTROY};
  bool hooked = true;
  for (std::size_t i = 0; i < hooks_.size(); ++i) {
    hooks_[i].reset(::SetWinEventHook(events[i], events[i], nullptr, &Win32Ticks::WinEvent, 0, 0,
                                      WINEVENT_OUTOFCONTEXT));
    if (!hooks_[i]) {
      Report(FailedCallText(u"SetWinEventHook", ::GetLastError()) +
             u"; watching the foreground window instead");
      hooked = false;
    }
  }
  // Wine 8 installs out-of-context WinEvent hooks but delivers none of
  // these events that its user32 should raise, only those a window raises
  // itself with NotifyWinEvent; nor does it have RegisterShellHookWindow.
  // There the waiting thread watches the foreground window itself.
  const bool underWine =
      ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  pollForeground_ = !hooked || (underWine && !TestSwitchOn(L"STAMPIX_TEST_EVENTS_ONLY"));
  waiter_ = std::thread([this] { Wait(); });
  return true;
}

WallReading Win32Ticks::Read() { return ReadWallClock(); }

void Win32Ticks::WakeAt(std::int64_t utcMilliseconds) {
  if (utcMilliseconds <= Read().utcMilliseconds) {
    ::CancelWaitableTimer(timer_.get());
    PostWake();
    return;
  }
  // A positive due time is an absolute UTC instant.
  LARGE_INTEGER due{};
  due.QuadPart = utcMilliseconds * 10000 + kUnixEpochInFileTime;
  if (!::SetWaitableTimer(timer_.get(), &due, 0, nullptr, nullptr, FALSE)) {
    // Stamping goes on at the desktop's events; said once, not every tick.
    if (!timerFailureReported_) Report(FailedCallText(u"SetWaitableTimer", ::GetLastError()));
    timerFailureReported_ = true;
  }
}

void Win32Ticks::Cancel() { ::CancelWaitableTimer(timer_.get()); }

void Win32Ticks::PostWake() {
  // One wake-up in the queue is enough, however many asked for it.
  if (!wakePosted_.exchange(true)) ::PostMessageW(window_.get(), kWakeMessage, 0, 0);
}

LRESULT CALLBACK Win32Ticks::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (instance != nullptr && instance->window_.get() == window) {
    switch (message) {
      case kWakeMessage:
        instance->wakePosted_ = false;
        instance->TickNow();
        return 0;
      case WM_TIMER:
        if (wParam != kNoForegroundTimer) break;
        ::KillTimer(window, kNoForegroundTimer);
        if (!NobodysWindowInFront()) {
          instance->noForegroundRecheckMs_ = 0;
          instance->scheduler_.Notice();
        } else {
          instance->noForegroundRecheckMs_ =
              std::min(instance->noForegroundRecheckMs_ * 2, kLastNoForegroundRecheckMs);
          ::SetTimer(window, kNoForegroundTimer, instance->noForegroundRecheckMs_, nullptr);
        }
        return 0;
      case WM_WTSSESSION_CHANGE:
        // Back from the lock screen or a reconnect: the window in front may
        // have changed with no event for it.
        if (wParam == WTS_SESSION_UNLOCK || wParam == WTS_CONSOLE_CONNECT ||
            wParam == WTS_REMOTE_CONNECT || wParam == WTS_SESSION_LOGON) {
          instance->scheduler_.Notice();
        }
        return 0;
      case kSettingsMessage:
        // Only an instance without tray icon answers a show request.
        if (!instance->form_.ShowIcon()) instance->Tick();
        return 0;
      case WM_TIMECHANGE:
        // An absolute due time moves with the clock; the instant it names
        // may have gone far away.
        instance->scheduler_.Notice();
        return 0;
      default:
        break;
    }
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void CALLBACK Win32Ticks::WinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                                   DWORD, DWORD) {
  if (instance == nullptr) return;
  if (event != EVENT_SYSTEM_FOREGROUND) {
    // A rename or the end of the target only; other windows and objects
    // inside windows change their names all the time.
    if (object != OBJID_WINDOW || child != CHILDID_SELF ||
        FromHwnd(window) != instance->form_.Tracker().hWndTarget()) {
      return;
    }
  }
  instance->TickNow();
}

void Win32Ticks::TickNow() {
  Tick();
  RecheckWhileNoForeground();
}

void Win32Ticks::Tick() {
  scheduler_.Wake();
  FollowWithOverlay();
}

void Win32Ticks::SetTitleOverlay(Win32TitleOverlay* overlay, Surroundings* clock) {
  overlay_ = overlay;
  overlayClock_ = clock;
}

// Over the window that holds the stamp while it is in front, with what the
// stamp adds to its caption, as the user chose for its program; nowhere
// while stamping or the labels are off.
void Win32Ticks::FollowWithOverlay() {
  if (overlay_ == nullptr) return;
  const TitleTracker& tracker = form_.Tracker();
  const WindowHandle target = tracker.hWndTarget();
  const bool stamping = target != 0 && target == tracker.hWndActive() && form_.TimerEnabled() &&
                        !form_.DisableChecked();
  if (!stamping || !form_.TitleLabelsOn()) {
    overlay_->Follow(0, nullptr);
    return;
  }
  overlay_->Follow(
      target,
      [this] {
        return ComposeOverlayText({form_.FormatText(), u"", nullptr, form_.AmPmValue() != 0},
                                  *overlayClock_);
      },
      form_.TitleLabelChoiceFor(target));
}

void Win32Ticks::RecheckWhileNoForeground() {
  if (!NobodysWindowInFront()) {
    if (noForegroundRecheckMs_ != 0) ::KillTimer(window_.get(), kNoForegroundTimer);
    noForegroundRecheckMs_ = 0;
    return;
  }
  if (noForegroundRecheckMs_ != 0) return;  // armed already
  noForegroundRecheckMs_ = kFirstNoForegroundRecheckMs;
  ::SetTimer(window_.get(), kNoForegroundTimer, noForegroundRecheckMs_, nullptr);
}

bool Win32Ticks::WatchSettings() {
  // The deepest key of the path that exists: a first run has none of its
  // own yet, and a second launch makes it.
  std::wstring path = settingsKey_;
  for (;;) {
    HKEY raw = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_NOTIFY, &raw) == ERROR_SUCCESS) {
      watchedKey_.reset(raw);
      break;
    }
    const std::size_t cut = path.rfind(L'\\');
    if (cut == std::wstring::npos) {
      Report(u"cannot open any key of HKEY_CURRENT_USER\\" + FromWide(settingsKey_) +
             u"; a second launch's show request is not answered");
      return false;
    }
    path.resize(cut);
  }
  const LSTATUS status = ::RegNotifyChangeKeyValue(
      watchedKey_.get(), TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET,
      settingsChanged_.get(), TRUE);
  if (status != ERROR_SUCCESS) {
    Report(FailedCallText(u"RegNotifyChangeKeyValue", static_cast<DWORD>(status)) +
           u"; a second launch's show request is not answered");
    return false;
  }
  return true;
}

void Win32Ticks::Wait() {
  // This thread asks for the key's notifications: they end with the thread
  // that asked.
  bool watching = WatchSettings();
  const HANDLE handles[] = {stop_.get(), timer_.get(), settingsChanged_.get()};
  HWND foreground = ::GetForegroundWindow();
  ForegroundWatchPace pace(ForegroundWatchPace::Clock::now());
  for (;;) {
    const DWORD which = ::WaitForMultipleObjects(
        watching ? 3 : 2, handles, FALSE,
        pollForeground_ ? static_cast<DWORD>(pace.Step().count()) : INFINITE);
    const auto now = ForegroundWatchPace::Clock::now();
    if (which == WAIT_TIMEOUT) {
      // The one call is cheap; only a change or the safety tick wakes the
      // UI thread.
      const HWND front = ::GetForegroundWindow();
      const bool changed = front != foreground;
      foreground = front;
      if (pace.Looked(now, changed)) PostWake();
    } else if (which == WAIT_OBJECT_0 + 1) {
      pace.Ticked(now);
      PostWake();
    } else if (which == WAIT_OBJECT_0 + 2) {
      ::PostMessageW(window_.get(), kSettingsMessage, 0, 0);
      watching = WatchSettings();
    } else {
      return;
    }
  }
}

}  // namespace stampix::win32
