// What tells a program that another window came to the front, and at what
// cost: one source per run, each report printed as a line
// "MILLISECONDS SOURCE CODE" on standard output.
//
//   foreground_probe SOURCE SECONDS   SOURCE one of:
//     shell-window      RegisterShellHookWindow (HSHELL_* codes)
//     shell-hook        a global WH_SHELL hook from this exe's module
//     cbt-hook          a global WH_CBT hook from this exe's module
//     winevent-out      SetWinEventHook out of context (CODE: any event)
//     winevent-in       SetWinEventHook in context, from this exe's module
//     mouse-ll          WH_MOUSE_LL (CODE: the mouse message)
//     keyboard-ll       WH_KEYBOARD_LL (CODE: the key message)
//     raw-mouse         raw mouse input to a background window
//                       (RIDEV_INPUTSINK; CODE: the button flags)
//   It prints "ready" once the source is set up (or "refused ERROR" and
//   exits 1) and ends after SECONDS.
//
// The global hooks of this exe's module run inside other processes, where
// none of this program's own start-up has run: they only post to the probe's
// window, found by its class name.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const wchar_t* kClassName = L"StampixProbe.Sources";
// Registered: no other program or system part posts it by chance.
UINT ReportMessage() { return ::RegisterWindowMessageW(L"StampixProbe.Report"); }

enum class Source : WPARAM {
  kShellWindow = 1,
  kShellHook,
  kCbtHook,
  kWinEventOut,
  kWinEventIn,
  kMouseLl,
  kKeyboardLl,
  kRawMouse
};

const char* NameOf(Source source) {
  switch (source) {
    case Source::kShellWindow:
      return "shell-window";
    case Source::kShellHook:
      return "shell-hook";
    case Source::kCbtHook:
      return "cbt-hook";
    case Source::kWinEventOut:
      return "winevent-out";
    case Source::kWinEventIn:
      return "winevent-in";
    case Source::kMouseLl:
      return "mouse-ll";
    case Source::kKeyboardLl:
      return "keyboard-ll";
    case Source::kRawMouse:
      return "raw-mouse";
  }
  return "?";
}

UINT shellHookMessage = 0;
UINT reportMessage = 0;
LARGE_INTEGER frequency{};
LARGE_INTEGER started{};

void Print(const std::string& line) {
  DWORD written = 0;
  const std::string text = line + "\n";
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
}

void Report(Source source, long long code) {
  LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  const double ms = 1000.0 * static_cast<double>(now.QuadPart - started.QuadPart) /
                    static_cast<double>(frequency.QuadPart);
  char line[96];
  std::snprintf(line, sizeof line, "%.2f %s %lld", ms, NameOf(source), code);
  Print(line);
}

// Runs in any process: Win32 calls only.
void Post(Source source, WPARAM code) {
  HWND probe = ::FindWindowW(kClassName, nullptr);
  if (probe != nullptr) {
    ::PostMessageW(probe, ReportMessage(), static_cast<WPARAM>(source), static_cast<LPARAM>(code));
  }
}

LRESULT CALLBACK ShellHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0) Post(Source::kShellHook, static_cast<WPARAM>(code));
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0) Post(Source::kCbtHook, static_cast<WPARAM>(code));
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) Report(Source::kMouseLl, static_cast<long long>(wParam));
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) Report(Source::kKeyboardLl, static_cast<long long>(wParam));
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK WinEventOut(HWINEVENTHOOK, DWORD event, HWND, LONG, LONG, DWORD, DWORD) {
  Report(Source::kWinEventOut, static_cast<long long>(event));
}

void CALLBACK WinEventIn(HWINEVENTHOOK, DWORD event, HWND, LONG, LONG, DWORD, DWORD) {
  Post(Source::kWinEventIn, event);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == reportMessage) {
    Report(static_cast<Source>(wParam), static_cast<long long>(lParam));
    return 0;
  }
  if (message == WM_INPUT) {
    RAWINPUT input{};
    UINT size = sizeof input;
    if (::GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_INPUT, &input, &size,
                          sizeof(RAWINPUTHEADER)) != static_cast<UINT>(-1) &&
        input.header.dwType == RIM_TYPEMOUSE) {
      Report(Source::kRawMouse, input.data.mouse.usButtonFlags);
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  if (shellHookMessage != 0 && message == shellHookMessage) {
    Report(Source::kShellWindow, static_cast<long long>(wParam));
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

bool Refused() {
  char line[48];
  std::snprintf(line, sizeof line, "refused %lu", ::GetLastError());
  Print(line);
  return false;
}

bool SetUp(Source source, HWND window) {
  HINSTANCE module = ::GetModuleHandleW(nullptr);
  switch (source) {
    case Source::kShellWindow:
      shellHookMessage = ::RegisterWindowMessageW(L"SHELLHOOK");
      return ::RegisterShellHookWindow(window) || Refused();
    case Source::kShellHook:
      return ::SetWindowsHookExW(WH_SHELL, ShellHook, module, 0) != nullptr || Refused();
    case Source::kCbtHook:
      return ::SetWindowsHookExW(WH_CBT, CbtHook, module, 0) != nullptr || Refused();
    case Source::kMouseLl:
      return ::SetWindowsHookExW(WH_MOUSE_LL, MouseHook, module, 0) != nullptr || Refused();
    case Source::kKeyboardLl:
      return ::SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHook, module, 0) != nullptr || Refused();
    case Source::kRawMouse: {
      RAWINPUTDEVICE mouse{};
      mouse.usUsagePage = 1;  // generic desktop controls
      mouse.usUsage = 2;      // mouse
      mouse.dwFlags = RIDEV_INPUTSINK;
      mouse.hwndTarget = window;
      return ::RegisterRawInputDevices(&mouse, 1, sizeof mouse) || Refused();
    }
    case Source::kWinEventOut:
      return ::SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, WinEventOut, 0, 0,
                               WINEVENT_OUTOFCONTEXT) != nullptr ||
             Refused();
    case Source::kWinEventIn:
      return ::SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, module, WinEventIn,
                               0, 0, WINEVENT_INCONTEXT) != nullptr ||
             Refused();
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string name = argv[1];
  Source source{};
  bool known = false;
  for (WPARAM i = 1; i <= static_cast<WPARAM>(Source::kRawMouse); ++i) {
    if (name == NameOf(static_cast<Source>(i))) {
      source = static_cast<Source>(i);
      known = true;
    }
  }
  if (!known) return 2;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&started);
  reportMessage = ReportMessage();

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kClassName;
  if (::RegisterClassExW(&windowClass) == 0) return 1;
  // Top-level (hidden), as the shell hook window must be.
  HWND window = ::CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
  if (window == nullptr || !SetUp(source, window)) return 1;
  Print("ready");
  ::SetTimer(window, 1, static_cast<UINT>(std::strtoul(argv[2], nullptr, 10) * 1000), nullptr);
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.hwnd == window) break;
    ::DispatchMessageW(&message);
  }
  return 0;
}
