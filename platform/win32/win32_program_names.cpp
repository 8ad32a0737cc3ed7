/*
 * Resolves a window to the file name of the program that owns it. ProgramOf goes from window to
 * process id, process handle and full image path, then FileNameOf keeps the last part. A failure
 * at any step gives the same empty string as a shell window.
 */
#include "platform/win32/win32_program_names.h"

#include <array>
#include <string_view>

#include "platform/win32/native_handles.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_handle.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {
namespace {

bool IsShellWindow(HWND window) {
  std::array<wchar_t, 64> className{};
  // A failed call returns 0, which leaves name empty and matching no class.
  const int length = ::GetClassNameW(window, className.data(), static_cast<int>(className.size()));
  const std::wstring_view name(className.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
  return name == L"Shell_TrayWnd" || name == L"Shell_SecondaryTrayWnd" ||
         name == L"NotifyIconOverflowWindow" || name == L"Progman" || name == L"WorkerW";
}

}  // namespace

std::u16string FileNameOf(std::u16string_view path) {
  // For "C:\a\obs64.exe" the last separator is at 4, so the name starts at 5; a path without one
  // is returned whole.
  const std::size_t slash = path.find_last_of(u"\\/");
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::u16string Win32ProgramNames::ProgramOf(WindowHandle window) {
  const HWND hwnd = ToHwnd(window);
  if (window == 0 || !::IsWindow(hwnd) || IsShellWindow(hwnd)) return {};
  DWORD processId = 0;
  if (::GetWindowThreadProcessId(hwnd, &processId) == 0 || processId == 0) return {};
  // The limited right suffices for the image name and is granted for many processes that refuse
  // full query access.
  const UniqueKernelHandle process(
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) return {};
  std::array<wchar_t, 32768> path{};
  // Goes in as the buffer's capacity, comes back as the characters written without the NUL.
  DWORD length = static_cast<DWORD>(path.size());
  if (!::QueryFullProcessImageNameW(process.get(), 0, path.data(), &length)) return {};
  return FileNameOf(FromWide(std::wstring_view(path.data(), length)));
}

}  // namespace stampix::win32
