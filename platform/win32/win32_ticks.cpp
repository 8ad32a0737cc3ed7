#include "platform/win32/win32_ticks.h"

#include "core/tracker/title_tracker.h"
#include "platform/win32/win32_surroundings.h"
#include "platform/win32/window_handle.h"
#include "ui/form1.h"

namespace stampix::win32 {

namespace {

constexpr const wchar_t* kClassName = L"Quillon.Stampix.Ticks";
constexpr UINT kWakeMessage = WM_APP + 40;
constexpr UINT kSettingsMessage = WM_APP + 41;
// Where foreground changes are not reported: a change is seen within this.
constexpr DWORD kForegroundPollMs = 15;
// 100 ns units from 1601-01-01 to 1970-01-01.
constexpr long long kUnixEpochInFileTime = 116444736000000000LL;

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
  for (HWINEVENTHOOK& hook : hooks_) {
    if (hook != nullptr) ::UnhookWinEvent(hook);
  }
  if (waiter_.joinable()) {
    ::SetEvent(stop_.get());
    waiter_.join();
  }
  if (instance == this) instance = nullptr;
}

bool Win32Ticks::Start(HINSTANCE module) {
  instance = this;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &Win32Ticks::Procedure;
  windowClass.hInstance = module;
  windowClass.lpszClassName = kClassName;
  ::RegisterClassExW(&windowClass);
  // A hidden top-level window, not a message-only one: WM_TIMECHANGE is
  // broadcast to top-level windows only.
  window_.reset(::CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, module, nullptr));
  timer_.reset(::CreateWaitableTimerW(nullptr, FALSE, nullptr));
  stop_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  settingsChanged_.reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if (!window_ || !timer_ || !stop_ || !settingsChanged_) return false;

  const DWORD events[] = {EVENT_SYSTEM_FOREGROUND, EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_DESTROY};
  bool hooked = true;
  for (int i = 0; i < 3; ++i) {
    hooks_[i] = ::SetWinEventHook(events[i], events[i], nullptr, &Win32Ticks::WinEvent, 0, 0,
                                  WINEVENT_OUTOFCONTEXT);
    hooked = hooked && hooks_[i] != nullptr;
  }
  // Wine 8 installs out-of-context WinEvent hooks but delivers none of
  // these events, of other processes' windows or of our own. There the
  // waiting thread watches the foreground window itself, and renames and
  // closed targets wait for the safety tick.
  const bool underWine =
      ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  pollForeground_ = !hooked || underWine;
  scheduler_.SetSafetyTick(pollForeground_);
  waiter_ = std::thread([this] { Wait(); });
  return true;
}

WallReading Win32Ticks::Read() {
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  const long long ticks = static_cast<long long>(
      (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
  WallReading reading;
  reading.utcMilliseconds = (ticks - kUnixEpochInFileTime) / 10000;
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  if (::FileTimeToSystemTime(&now, &utc) &&
      ::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
    reading.local = LocalDateTimeOf(local);
  }
  return reading;
}

void Win32Ticks::WakeAt(std::int64_t utcMilliseconds) {
  if (utcMilliseconds <= Read().utcMilliseconds) {
    ::CancelWaitableTimer(timer_.get());
    PostWake();
    return;
  }
  // A positive due time is an absolute UTC instant.
  LARGE_INTEGER due{};
  due.QuadPart = utcMilliseconds * 10000 + kUnixEpochInFileTime;
  ::SetWaitableTimer(timer_.get(), &due, 0, nullptr, nullptr, FALSE);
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
        instance->scheduler_.Wake();
        return 0;
      case kSettingsMessage:
        // Only an instance without tray icon answers a show request.
        if (!instance->form_.ShowIcon()) instance->scheduler_.Wake();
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
  instance->scheduler_.Wake();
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
    if (cut == std::wstring::npos) return false;
    path.resize(cut);
  }
  return ::RegNotifyChangeKeyValue(watchedKey_.get(), TRUE,
                                   REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET,
                                   settingsChanged_.get(), TRUE) == ERROR_SUCCESS;
}

void Win32Ticks::Wait() {
  // This thread asks for the key's notifications: they end with the thread
  // that asked.
  bool watching = WatchSettings();
  const HANDLE handles[] = {stop_.get(), timer_.get(), settingsChanged_.get()};
  HWND foreground = ::GetForegroundWindow();
  for (;;) {
    const DWORD which = ::WaitForMultipleObjects(watching ? 3 : 2, handles, FALSE,
                                                 pollForeground_ ? kForegroundPollMs : INFINITE);
    if (which == WAIT_TIMEOUT) {
      // The one call is cheap; only a change wakes the UI thread.
      const HWND now = ::GetForegroundWindow();
      if (now != foreground) PostWake();
      foreground = now;
    } else if (which == WAIT_OBJECT_0 + 1) {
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
