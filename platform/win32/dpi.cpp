#include "platform/win32/dpi.h"

namespace stampix::win32 {

UINT DpiOf(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow != nullptr && window != nullptr) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi != 0) return dpi;
  }
  return kDefaultDpi;
}

int SmallIconPixels() {
  // Both calls came with Windows 10 1607; the manifest admits earlier 10s.
  using GetDpiForSystemFn = UINT(WINAPI*)();
  using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
  const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  static const auto getDpiForSystem = reinterpret_cast<GetDpiForSystemFn>(
      reinterpret_cast<void*>(::GetProcAddress(user32, "GetDpiForSystem")));
  static const auto getSystemMetricsForDpi = reinterpret_cast<GetSystemMetricsForDpiFn>(
      reinterpret_cast<void*>(::GetProcAddress(user32, "GetSystemMetricsForDpi")));
  if (getDpiForSystem != nullptr && getSystemMetricsForDpi != nullptr) {
    return getSystemMetricsForDpi(SM_CXSMICON, getDpiForSystem());
  }
  return ::GetSystemMetrics(SM_CXSMICON);
}

}  // namespace stampix::win32
