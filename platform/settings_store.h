#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stampix {

inline constexpr std::u16string_view kSettingsApplication = u"Quillon";
inline constexpr std::u16string_view kSettingsSection = u"Stampix";

using SettingEntries = std::vector<std::pair<std::u16string, std::u16string>>;

// The per-user store of text values for application "Quillon", section
// "Stampix". Every read goes to the store itself: another process's write is
// seen by the next read.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The stored value, or defaultValue when the key (or the whole section) is
  // missing. std::nullopt means the store itself failed.
  virtual std::optional<std::u16string> GetSetting(std::u16string_view key,
                                                   std::u16string_view defaultValue) = 0;
  virtual bool SaveSetting(std::u16string_view key, std::u16string_view value) = 0;
  virtual bool DeleteSetting(std::u16string_view key) = 0;
  virtual bool DeleteSection() = 0;

  // Replaces the section's keys as a whole with entries: afterwards exactly
  // these keys exist. Either the old or the new content survives a crash.
  virtual bool ReplaceSection(const SettingEntries& entries) = 0;
};

}  // namespace stampix
