/*
 * Asks user32 for a window's DPI through a function looked up once at run time, and answers
 * kDefaultDpi when function, window or result is missing.
 */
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

}  // namespace stampix::win32
