/*
 * Reads the stored options by key and hands them to the target in a fixed order: template, AM/PM,
 * rules, slider, skipped programs. A read that fails gives the key's default and clears one shared
 * flag, so the load still runs to its end and the caller learns of the failure from the result.
 */
#include "settings/settings_load.h"

#include <algorithm>

#include "core/composer/rules.h"
#include "core/skip/skip_list.h"
#include "settings/settings_keys.h"
#include "settings/stored_number.h"

namespace stampix {
namespace {

// Each read that fails clears ok.
std::u16string Read(SettingsStore& store, std::u16string_view key, std::u16string_view fallback,
                    bool& ok) {
  // An empty optional means the read failed; ok is only ever cleared, so a later good read cannot
  // hide it.
  std::optional<std::u16string> value = store.GetSetting(key, fallback);
  ok = ok && value.has_value();
  return value ? std::move(*value) : std::u16string(fallback);
}

std::u16string Read(SettingsStore& store, SettingKey key, bool& ok) {
  const SettingKeyInfo& info = KeyInfo(key);
  return Read(store, info.name, info.defaultValue, ok);
}

bool IsTrueIgnoringCase(std::u16string_view value) {
  constexpr std::u16string_view kTrue = u"true";
  if (value.size() != kTrue.size()) return false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    char16_t c = value[i];
    // Folds only A to Z, so the result does not depend on a locale.
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kTrue[i]) return false;
  }
  return true;
}

}  // namespace

bool LoadSettings(SettingsStore& store, SettingsTarget& target) {
  bool ok = true;
  target.SetTemplate(Read(store, SettingKey::kFormat, ok));

  if (IsTrueIgnoringCase(Read(store, SettingKey::kAmPm, ok))) target.CheckAmPm();

  // Only the first three characters count: "1000" reads as 100, "0100" as 10.
  const std::u16string countText = Read(store, SettingKey::kRemoveCount, ok);
  int count = ReadStoredNumber(std::u16string_view(countText).substr(0, 3));
  count = std::min(count, kRuleListLimit);
  // -1 is the default of RemoveCount, so a store without that key gets the first-run rule, while a
  // stored 0 gives an empty list.
  if (count == -1) {
    target.AppendRule(std::u16string(kFirstRunRule));
  } else {
    // Never written by the program; read as an empty list.
    if (count < -1) count = 0;
    const std::u16string_view entryDefault = KeyInfo(SettingKey::kRemoveList).defaultValue;
    for (int i = 1; i <= count; ++i) {
      target.AppendRule(Read(store, RemoveListKey(i), entryDefault, ok));
    }
  }

  target.PlaceSlider(ReadStoredNumber(Read(store, SettingKey::kSpeed, ok)));

  // Junk, negative or missing counts read as none; more than the list holds
  // are cut to it.
  const int skipCount = std::clamp<int>(ReadStoredNumber(Read(store, SettingKey::kSkipCount, ok)),
                                        0, static_cast<int>(kMaxSkippedPrograms));
  std::vector<std::u16string> skipped;
  for (int i = 1; i <= skipCount; ++i) {
    skipped.push_back(Read(store, SkipListKey(i), KeyInfo(SettingKey::kSkipList).defaultValue, ok));
  }
  target.SetSkippedPrograms(std::move(skipped));
  return ok;
}

}  // namespace stampix
