/*
 * Appends log lines to a file and echoes each to standard error. The constructor tries to make the
 * folder and open the file; if either fails, the handle stays null and WriteLine goes on with
 * standard error alone. A failed write drops the handle as well, and nothing opens it again. One
 * mutex keeps a line's file write and its echo together when several threads log.
 */
#include "platform/win32/log_file_sink.h"

#include <string>

#include "core/text/utf8.h"
#include "platform/win32/console_output.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {

namespace {

std::u16string AsU16(std::wstring_view text) { return {text.begin(), text.end()}; }

void ReportFailure(std::u16string_view what, const std::wstring& path) {
  // Read before anything else: the calls below can replace the thread's last error.
  const DWORD error = ::GetLastError();
  wchar_t* message = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::u16string reason = length > 0 ? AsU16(std::wstring_view(message, length))
                                     : u"error " + Utf8ToUtf16(std::to_string(error));
  // FormatMessageW allocated this buffer itself; reason already holds its own copy.
  if (message != nullptr) ::LocalFree(message);
  while (!reason.empty() && (reason.back() == u'\n' || reason.back() == u'\r')) reason.pop_back();
  WriteOutput(OutputStream::kErr,
              u"stampix: " + std::u16string(what) + u" " + AsU16(path) + u": " + reason + u"\n");
}

}  // namespace

std::wstring FileLogSink::DefaultPath() {
  // Without a buffer the call answers the size with the NUL, the second call the length without
  // it. So length >= size means that the variable grew in between.
  const DWORD size = ::GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (size == 0) return {};
  std::wstring folder(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", folder.data(), size);
  if (length == 0 || length >= size) return {};
  folder.resize(length);
  return folder + L"\\Stampix\\stampix.log";
}

FileLogSink::FileLogSink(const std::wstring& path) : path_(path) {
  if (path.empty()) {
    WriteOutput(OutputStream::kErr, u"stampix: no LOCALAPPDATA folder; logging to stderr only\n");
    return;
  }
  const std::size_t slash = path.find_last_of(L'\\');
  // A slash at index 0 would leave an empty folder name. Only the last folder of the path is made;
  // its parent must exist.
  if (slash != std::wstring::npos && slash > 0) {
    // An existing folder is the usual case, not a failure.
    if (!::CreateDirectoryW(path.substr(0, slash).c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
      ReportFailure(u"cannot make the folder of the log", path);
      return;
    }
  }
  const HANDLE raw =
      ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (raw == INVALID_HANDLE_VALUE) {
    ReportFailure(u"cannot open the log", path);
    return;
  }
  file_.reset(raw);
}

void FileLogSink::WriteLine(std::string_view line) {
  std::lock_guard hold(writing_);
  if (file_ != nullptr) {
    const std::string bytes = std::string(line) + "\r\n";
    DWORD written = 0;
    // Appending data moves every write to the end, also past another
    // instance's lines.
    if (!::WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) ||
        written != bytes.size()) {
      // Reported once: with file_ empty, later lines skip this block.
      ReportFailure(u"cannot write to the log", path_);
      file_.reset();
    }
  }
  WriteOutput(OutputStream::kErr, Utf8ToUtf16(line) + u"\n");
}

}  // namespace stampix::win32
