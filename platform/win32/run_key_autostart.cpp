#include "platform/win32/run_key_autostart.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/windows_api.h"

namespace stampix::win32 {
namespace {

// Task Manager writes 12 bytes: the first is even while the entry may run.
bool SwitchedOffInTaskManager(const std::wstring& valueName) {
  std::array<BYTE, 64> data{};
  DWORD size = data.size();
  const LSTATUS status = ::RegGetValueW(HKEY_CURRENT_USER, kStartupApprovedKey, valueName.c_str(),
                                        RRF_RT_REG_BINARY, nullptr, data.data(), &size);
  // A first byte of 2 is even and lets the entry run; 3 is odd and means off. A missing record
  // fails the read and so counts as not switched off.
  return status == ERROR_SUCCESS && size > 0 && (data[0] & 1) != 0;
}

LSTATUS DeleteValue(const wchar_t* key, const std::wstring& valueName) {
  const LSTATUS status = ::RegDeleteKeyValueW(HKEY_CURRENT_USER, key, valueName.c_str());
  return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND ? ERROR_SUCCESS : status;
}

// The system's words for a registry error, with its number.
std::u16string ErrorWords(LSTATUS status) {
  wchar_t* words = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(status), 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  const std::unique_ptr<wchar_t, decltype(&::LocalFree)> owned(words, &::LocalFree);
  std::u16string text;
  if (length > 0 && words != nullptr) {
    text.assign(reinterpret_cast<const char16_t*>(words), length);
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u'.')) {
      text.pop_back();
    }
  }
  const std::wstring number = std::to_wstring(status);
  const std::u16string code = u"error " + std::u16string(number.begin(), number.end());
  return text.empty() ? code : text + u", " + code;
}

}  // namespace

// The quotes keep a path with spaces together as one program name.
RunKeyAutostart::RunKeyAutostart(std::wstring exePath, std::wstring valueName)
    : command_(L"\"" + exePath + L"\""), valueName_(std::move(valueName)) {}

std::wstring RunKeyAutostart::RunningExePath() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A cut-off path returns the full buffer size, so only a smaller length is whole; otherwise
    // 260 characters grow to 520 and so on.
    if (length < path.size()) return std::wstring(path.data(), length);
    path.resize(path.size() * 2);
  }
}

bool RunKeyAutostart::Enabled() {
  DWORD bytes = 0;
  const LSTATUS status =
      ::RegGetValueW(HKEY_CURRENT_USER, kRunKey, valueName_.c_str(),
                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, nullptr, &bytes);
  // More than the terminator alone: an empty command starts nothing.
  return status == ERROR_SUCCESS && bytes > sizeof(wchar_t) &&
         !SwitchedOffInTaskManager(valueName_);
}

bool RunKeyAutostart::Failed(LSTATUS status) {
  failure_ = u"the registry refused it: " + ErrorWords(status);
  return false;
}

bool RunKeyAutostart::SetEnabled(bool enabled) {
  if (!enabled) {
    const LSTATUS status = DeleteValue(kRunKey, valueName_);
    return status == ERROR_SUCCESS || Failed(status);
  }
  const DWORD bytes = static_cast<DWORD>((command_.size() + 1) * sizeof(wchar_t));
  const LSTATUS set = ::RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, valueName_.c_str(), REG_SZ,
                                        command_.c_str(), bytes);
  if (set != ERROR_SUCCESS) return Failed(set);
  const LSTATUS cleared = DeleteValue(kStartupApprovedKey, valueName_);
  return cleared == ERROR_SUCCESS || Failed(cleared);
}

}  // namespace stampix::win32
