#pragma once

#include <string>

#include "platform/autostart.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {

inline constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const wchar_t* kStartupApprovedKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
inline constexpr const wchar_t* kRunValue = L"Stampix";

// The value "Stampix" under HKCU\Software\Microsoft\Windows\CurrentVersion\Run,
// holding the quoted full path of the running exe. Windows' own switch for it
// (Task Manager's Startup tab, kept under Explorer\StartupApproved\Run) counts:
// an entry switched off there is off.
class RunKeyAutostart final : public Autostart {
 public:
  // valueName other than "Stampix" only for tests that run side by side.
  explicit RunKeyAutostart(std::wstring exePath, std::wstring valueName = kRunValue);
  // The path of this process's own image.
  static std::wstring RunningExePath();

  bool Enabled() override;
  // On: writes the value and clears a switch-off left by Task Manager; off:
  // deletes the value.
  bool SetEnabled(bool enabled) override;
  std::u16string LastFailure() const override { return failure_; }

 private:
  // Keeps the system's words for status; returns false.
  bool Failed(LSTATUS status);

  std::wstring command_;
  std::wstring valueName_;
  std::u16string failure_;
};

}  // namespace stampix::win32
