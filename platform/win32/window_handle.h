#pragma once

#include <cstdint>

#include "core/tracker/window_text.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {

// USER handles (windows, icons, menus) carry 32 significant bits and are
// sign-extended to pointer width, which is what lets 32- and 64-bit
// processes share them.
inline HWND ToHwnd(WindowHandle handle) {
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(handle)));
}

inline WindowHandle FromHwnd(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

inline HICON ToHicon(std::uint32_t handle) {
  return reinterpret_cast<HICON>(static_cast<std::intptr_t>(static_cast<std::int32_t>(handle)));
}

inline std::uint32_t FromHicon(HICON icon) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(icon));
}

// Owning process id in the high half, owning thread id in the low half.
// A thread id is never 0, so 0 stays free for "no window".
inline std::uint64_t PackWindowIdentity(DWORD processId, DWORD threadId) {
  return (static_cast<std::uint64_t>(processId) << 32) | threadId;
}

}  // namespace stampix::win32
