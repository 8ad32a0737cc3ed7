/*
 * Sends text to the standard handle if there is one, as UTF-16 to a console and as UTF-8 to
 * anything else. Without a usable handle, or after a failed UTF-8 write, it attaches to the
 * parent's console and writes there. A failed write to a standard console handle is final.
 */
#include "platform/win32/console_output.h"

#include <string>

#include "core/text/utf8.h"
#include "platform/win32/native_handles.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {
namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  // GetConsoleMode fails for files and pipes, which tells them from a console.
  return ::GetConsoleMode(handle, &mode) != FALSE;
}

bool WriteConsoleText(HANDLE console, std::u16string_view text) {
  DWORD written = 0;
  return ::WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written,
                         nullptr) != FALSE &&
         written == text.size();
}

bool WriteUtf8(HANDLE handle, std::u16string_view text) {
  const std::string bytes = Utf16ToUtf8(text);
  std::size_t done = 0;
  // A pipe may take only part of the bytes, so the rest is offered again; a write of 0 bytes ends
  // the loop as a failure.
  while (done < bytes.size()) {
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written,
                     nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

bool WriteOutput(OutputStream stream, std::u16string_view text) {
  const HANDLE handle =
      ::GetStdHandle(stream == OutputStream::kOut ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
    if (IsConsole(handle)) return WriteConsoleText(handle, text);
    if (WriteUtf8(handle, text)) return true;
  }
  // Started from a console without redirection: borrow that console.
  if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::GetLastError() != ERROR_ACCESS_DENIED) {
    return false;
  }
  const HANDLE raw =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (raw == INVALID_HANDLE_VALUE) return false;
  const UniqueKernelHandle console(raw);
  return WriteConsoleText(console.get(), text);
}

}  // namespace stampix::win32
