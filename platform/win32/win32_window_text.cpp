#include "platform/win32/win32_window_text.h"

#include <algorithm>

#include "platform/win32/win32_program_names.h"
#include "platform/win32/window_handle.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {
namespace {

bool OwnedByThisProcess(HWND window) {
  DWORD processId = 0;
  return ::GetWindowThreadProcessId(window, &processId) != 0 &&
         processId == ::GetCurrentProcessId();
}

}  // namespace

WriteOutcome SentTextOutcome(bool delivered, bool accepted, unsigned long lastError,
                             bool windowExists) {
  if (delivered) return accepted ? WriteOutcome::kWritten : WriteOutcome::kRefused;
  switch (lastError) {
    case ERROR_ACCESS_DENIED:
      return WriteOutcome::kAccessDenied;
    case ERROR_INVALID_WINDOW_HANDLE:
      return WriteOutcome::kWindowGone;
    default:
      // A timeout or a failure of the moment: worth another try.
      return windowExists ? WriteOutcome::kNotWritten : WriteOutcome::kWindowGone;
  }
}

WindowHandle Win32WindowText::GetForegroundWindow() {
  // The shell's taskbar, tray flyouts, Start and Search come to the front
  // on a click; they are nobody's window to stamp.
  const HWND front = ::GetForegroundWindow();
  return front != nullptr && IsShellSurface(front, SystemWindowFacts()) ? 0 : FromHwnd(front);
}

std::int32_t Win32WindowText::GetWindowTextLength(WindowHandle window) {
  if (window == 0) return 0;
  const HWND hwnd = ToHwnd(window);
  if (std::wstring waiting; ::IsWindow(hwnd) && late_.Waiting(hwnd, waiting)) {
    return static_cast<std::int32_t>(waiting.size());
  }
  return ::GetWindowTextLengthW(hwnd);
}

std::u16string Win32WindowText::GetWindowText(WindowHandle window, std::int32_t count) {
  std::u16string text;
  ReadWindowText(window, count, text);
  return text;
}

void Win32WindowText::ReadWindowText(WindowHandle window, std::int32_t count,
                                     std::u16string& text) {
  if (window == 0 || count <= 0) {
    text.clear();
    return;
  }
  const HWND hwnd = ToHwnd(window);
  // A caption still on its way to a busy window is the one it will show: read
  // as such, the tracker does not take its own stamp for the window's caption
  // once the window takes it.
  if (std::wstring waiting; ::IsWindow(hwnd) && late_.Waiting(hwnd, waiting)) {
    const auto kept = std::min(waiting.size(), static_cast<std::size_t>(count - 1));
    text.assign(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(kept));
    return;
  }
  text.resize(static_cast<std::size_t>(count));
  // For another process's window this reads the caption the system keeps and
  // sends no message, so a hung owner cannot block here.
  const int copied = ::GetWindowTextW(hwnd, reinterpret_cast<wchar_t*>(text.data()), count);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
}

WriteResult Win32WindowText::SetWindowText(WindowHandle window, const std::u16string& text) {
  if (window == 0) return WriteOutcome::kWindowGone;
  const HWND hwnd = ToHwnd(window);
  const auto* wide = reinterpret_cast<const wchar_t*>(text.c_str());
  if (OwnedByThisProcess(hwnd)) {
    return ::SetWindowTextW(hwnd, wide) != FALSE ? WriteOutcome::kWritten
                                                 : WriteOutcome::kNotWritten;
  }
  late_.Forget(hwnd);
  DWORD_PTR accepted = FALSE;
  ::SetLastError(ERROR_SUCCESS);
  const LRESULT delivered =
      ::SendMessageTimeoutW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide),
                            SMTO_ABORTIFHUNG | SMTO_NORMAL, kWriteTimeoutMs, &accepted);
  const DWORD error = delivered != 0 ? ERROR_SUCCESS : ::GetLastError();
  if (delivered == 0 && error == ERROR_TIMEOUT) {
    // The system cancels a message the program did not pick up in time.
    late_.Deliver(hwnd, reinterpret_cast<const wchar_t*>(text.c_str()));
  }
  return SentTextOutcome(delivered != 0, accepted != FALSE, error,
                         delivered != 0 || ::IsWindow(hwnd) != FALSE);
}

std::uint64_t Win32WindowText::WindowIdentity(WindowHandle window) {
  if (window == 0) return 0;
  DWORD processId = 0;
  const DWORD threadId = ::GetWindowThreadProcessId(ToHwnd(window), &processId);
  if (threadId == 0) return 0;
  return PackWindowIdentity(processId, threadId);
}

}  // namespace stampix::win32
