#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace stampix {

// A settings section in memory. One object can be handed to several Form1s
// to stand for the store that all processes of a user share. Each kind of
// operation can be told to fail; failed operations change nothing.
class MemorySettingsStore final : public SettingsStore {
 public:
  std::optional<std::u16string> GetSetting(std::u16string_view key,
                                           std::u16string_view defaultValue) override;
  bool SaveSetting(std::u16string_view key, std::u16string_view value) override;
  bool DeleteSetting(std::u16string_view key) override;
  bool DeleteSection() override;
  bool ReplaceSection(const SettingEntries& entries) override;

  void FailReads(bool fail) { failReads_ = fail; }
  // SaveSetting, DeleteSetting and DeleteSection.
  void FailWrites(bool fail) { failWrites_ = fail; }
  void FailReplace(bool fail) { failReplace_ = fail; }

  // Direct access for tests, not counted.
  void Put(std::u16string key, std::u16string value) { values_[std::move(key)] = std::move(value); }
  std::optional<std::u16string> Peek(const std::u16string& key) const;
  const std::map<std::u16string, std::u16string>& Values() const { return values_; }

  struct Counts {
    int reads = 0;
    int saves = 0;
    int deletes = 0;
    int sectionDeletes = 0;
    int replaces = 0;
  };
  const Counts& counts() const { return counts_; }
  // Every key asked for by GetSetting, in order.
  const std::vector<std::u16string>& ReadKeys() const { return readKeys_; }

 private:
  std::map<std::u16string, std::u16string> values_;
  bool failReads_ = false;
  bool failWrites_ = false;
  bool failReplace_ = false;
  Counts counts_;
  std::vector<std::u16string> readKeys_;
};

}  // namespace stampix
