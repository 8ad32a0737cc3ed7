/*
 * Switches the program's start at sign-in on and off through two per-user registry keys that share
 * one value name: one holds the command, the other the shell's own on/off record. The constructor
 * only builds the strings. Nothing is cached, so each query reads the registry as it stands at
 * that moment.
 */
#include "platform/win32/run_key_autostart.h"

#include <array>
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

bool DeleteValue(const wchar_t* key, const std::wstring& valueName) {
  const LSTATUS status = ::RegDeleteKeyValueW(HKEY_CURRENT_USER, key, valueName.c_str());
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ||
         status == ERROR_PATH_NOT_FOUND;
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

bool RunKeyAutostart::SetEnabled(bool enabled) {
  if (!enabled) return DeleteValue(kRunKey, valueName_);
  const DWORD bytes = static_cast<DWORD>((command_.size() + 1) * sizeof(wchar_t));
  if (::RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, valueName_.c_str(), REG_SZ, command_.c_str(),
                        bytes) != ERROR_SUCCESS) {
    return false;
  }
  // An odd record left behind would keep Enabled() false despite the command just written.
  return DeleteValue(kStartupApprovedKey, valueName_);
}

}  // namespace stampix::win32
