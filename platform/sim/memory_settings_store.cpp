/*
 * Keeps settings in a map and lets reads, writes and section replacement fail separately.
 * Operations are counted before the failure switch is looked at, so the counts include failed
 * attempts.
 */
#include "platform/sim/memory_settings_store.h"

namespace stampix {

std::optional<std::u16string> MemorySettingsStore::GetSetting(std::u16string_view key,
                                                              std::u16string_view defaultValue) {
  ++counts_.reads;
  readKeys_.emplace_back(key);
  // nullopt means that the read failed; a key that is merely absent gives defaultValue.
  if (failReads_) return std::nullopt;
  auto it = values_.find(std::u16string(key));
  return it == values_.end() ? std::u16string(defaultValue) : it->second;
}

bool MemorySettingsStore::SaveSetting(std::u16string_view key, std::u16string_view value) {
  ++counts_.saves;
  if (failWrites_) return false;
  values_[std::u16string(key)] = std::u16string(value);
  return true;
}

bool MemorySettingsStore::DeleteSetting(std::u16string_view key) {
  ++counts_.deletes;
  if (failWrites_) return false;
  // Deleting an absent key also succeeds.
  values_.erase(std::u16string(key));
  return true;
}

bool MemorySettingsStore::DeleteSection() {
  ++counts_.sectionDeletes;
  if (failWrites_) return false;
  values_.clear();
  return true;
}

bool MemorySettingsStore::ReplaceSection(const SettingEntries& entries) {
  ++counts_.replaces;
  // Tested before the clear, so a failed replacement keeps the old section whole. FailWrites has
  // no effect here.
  if (failReplace_) return false;
  values_.clear();
  for (const auto& [key, value] : entries) values_[key] = value;
  return true;
}

std::optional<std::u16string> MemorySettingsStore::Peek(const std::u16string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace stampix
