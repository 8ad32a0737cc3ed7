#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/settings_store.h"

namespace stampix::win32 {

// The settings as REG_SZ values of one key under HKEY_CURRENT_USER. Nothing
// is cached: each read opens the key anew, so a value another process wrote
// a moment ago is seen.
class RegistrySettingsStore final : public SettingsStore {
 public:
  static constexpr std::wstring_view kDefaultKeyPath = L"Software\\Quillon\\Stampix";

  explicit RegistrySettingsStore(std::wstring keyPath = std::wstring(kDefaultKeyPath));

  std::optional<std::u16string> GetSetting(std::u16string_view key,
                                           std::u16string_view defaultValue) override;
  bool SaveSetting(std::u16string_view key, std::u16string_view value) override;
  bool DeleteSetting(std::u16string_view key) override;
  bool DeleteSection() override;
  // Writes every entry first and only then deletes the values no longer
  // wanted, so an interrupted save leaves the new values readable.
  bool ReplaceSection(const SettingEntries& entries) override;

  const std::wstring& keyPath() const { return keyPath_; }

 private:
  std::wstring keyPath_;
};

}  // namespace stampix::win32
