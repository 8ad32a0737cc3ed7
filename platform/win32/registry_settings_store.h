#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings_store.h"

namespace stampix::win32 {

// The settings as REG_SZ values of one key under HKEY_CURRENT_USER. Nothing
// is cached: each read opens the key anew, so a value another process wrote
// a moment ago is seen. A value of another type, or larger than
// kMaxValueBytes, is junk and reads as the caller's default.
//
// A save first copies the key's values into the subkey "Previous" and marks
// the copy complete; only then does it write the new values, and it removes
// the copy when they are all in place. The first read of a later start that
// finds a complete copy puts those values back: a save cut short anywhere
// leaves either the old or the new options, whole.
class RegistrySettingsStore final : public SettingsStore {
 public:
  static constexpr std::wstring_view kDefaultKeyPath = L"Software\\Quillon\\Stampix";
  static constexpr std::wstring_view kPreviousSubkey = L"Previous";
  static constexpr std::size_t kMaxValueBytes = std::size_t{1024} * 1024;
  // Called after each registry write of a save. The default ends the
  // process after the n-th write when STAMPIX_TEST_SAVE_STOP_AFTER=n, so
  // that tests can cut a save short at every point.
  using WriteHook = std::function<void()>;
  static WriteHook StopHookFromEnvironment();

  explicit RegistrySettingsStore(std::wstring keyPath = std::wstring(kDefaultKeyPath),
                                 WriteHook afterEachWrite = StopHookFromEnvironment());

  std::optional<std::u16string> GetSetting(std::u16string_view key,
                                           std::u16string_view defaultValue) override;
  bool SaveSetting(std::u16string_view key, std::u16string_view value) override;
  bool DeleteSetting(std::u16string_view key) override;
  bool DeleteSection() override;
  bool ReplaceSection(const SettingEntries& entries) override;

  const std::wstring& keyPath() const { return keyPath_; }

 private:
  // Puts back the values of a save that was cut short; false when a copy
  // is left that could not be put back.
  bool RecoverInterruptedSave();
  void ReportReadFailure(long status);

  std::wstring keyPath_;
  WriteHook afterEachWrite_;
  bool recoveryDone_ = false;
  bool readFailureTold_ = false;
};

}  // namespace stampix::win32
