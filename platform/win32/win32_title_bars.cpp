#include "platform/win32/win32_title_bars.h"

#include <shellscalingapi.h>

#include "platform/win32/dpi.h"
#include "platform/win32/native_handles.h"
#include "platform/win32/win32_program_names.h"
#include "platform/win32/window_handle.h"

namespace stampix::win32 {

// The ...ForDpi call came with Windows 10 1607; the manifest admits
// earlier 10s, and older Wine lacks it.
int MetricForDpi(int index, UINT dpi) {
  using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
  static const auto forDpi = reinterpret_cast<GetSystemMetricsForDpiFn>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
  if (forDpi != nullptr) return forDpi(index, dpi);
  const WindowDc screen(nullptr);
  const int systemDpi = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
  return ::MulDiv(::GetSystemMetrics(index), static_cast<int>(dpi),
                  systemDpi > 0 ? systemDpi : USER_DEFAULT_SCREEN_DPI);
}

UINT ShownDpiOf(HWND window) {
  // Both came with Windows 10 1607, as GetDpiForWindow did.
  using GetWindowDpiAwarenessContextFn = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
  using GetAwarenessFromDpiAwarenessContextFn = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  static const auto contextOf = reinterpret_cast<GetWindowDpiAwarenessContextFn>(
      reinterpret_cast<void*>(::GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
  static const auto awarenessOf = reinterpret_cast<GetAwarenessFromDpiAwarenessContextFn>(
      reinterpret_cast<void*>(::GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  DpiScaling scaling = DpiScaling::kUnknown;
  if (contextOf != nullptr && awarenessOf != nullptr) {
    const DPI_AWARENESS awareness = awarenessOf(contextOf(window));
    if (awareness == DPI_AWARENESS_PER_MONITOR_AWARE) {
      scaling = DpiScaling::kPerMonitor;
    } else if (awareness == DPI_AWARENESS_UNAWARE || awareness == DPI_AWARENESS_SYSTEM_AWARE) {
      scaling = DpiScaling::kStretched;
    }
  }
  UINT monitorX = 0;
  UINT monitorY = 0;
  const HMONITOR monitor = ::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  if (scaling != DpiScaling::kStretched || monitor == nullptr ||
      FAILED(::GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &monitorX, &monitorY))) {
    monitorY = 0;
  }
  return ShownDpi(scaling, DpiOf(window), monitorY);
}

TitleBarKind TitleBarKindOf(HWND window) {
  RECT rect{};
  POINT clientOrigin{0, 0};
  if (window == nullptr || !::GetWindowRect(window, &rect) ||
      !::ClientToScreen(window, &clientOrigin)) {
    return TitleBarKind::kNotAProgramWindow;
  }
  wchar_t className[256] = {};
  const int classLength = ::GetClassNameW(window, className, 256);
  TitleBarFacts facts;
  facts.className = std::wstring_view(className, classLength > 0 ? classLength : 0);
  facts.style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
  facts.exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
  facts.owned = ::GetWindow(window, GW_OWNER) != nullptr;
  facts.shellSurface = IsShellSurface(window, SystemWindowFacts());
  facts.clientTopInset = clientOrigin.y - rect.top;
  facts.captionHeight = MetricForDpi(SM_CYCAPTION, ShownDpiOf(window));
  return TitleBarOf(facts);
}

bool Win32TitleBars::DrawsOwnTitleBar(WindowHandle window) {
  return window != 0 && TitleBarKindOf(ToHwnd(window)) == TitleBarKind::kOwnDrawn;
}

}  // namespace stampix::win32
