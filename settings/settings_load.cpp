#include "settings/settings_load.h"

#include <algorithm>

#include "core/composer/rules.h"
#include "core/skip/skip_list.h"
#include "core/skip/title_label_choices.h"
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

// word in lower case.
bool IsIgnoringCase(std::u16string_view value, std::u16string_view word) {
  if (value.size() != word.size()) return false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    char16_t c = value[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != word[i]) return false;
  }
  return true;
}

bool IsTrueIgnoringCase(std::u16string_view value) { return IsIgnoringCase(value, u"true"); }

// A stored list: its count (junk, negative or missing: none; more than
// limit: cut to it), then each entry.
std::vector<std::u16string> ReadList(SettingsStore& store, SettingKey countKey, SettingKey entryKey,
                                     std::u16string (*keyOf)(int), std::size_t limit, bool& ok) {
  const int count =
      std::clamp<int>(ReadStoredNumber(Read(store, countKey, ok)), 0, static_cast<int>(limit));
  std::vector<std::u16string> entries;
  for (int i = 1; i <= count; ++i) {
    entries.push_back(Read(store, keyOf(i), KeyInfo(entryKey).defaultValue, ok));
  }
  return entries;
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

  target.SetSkippedPrograms(ReadList(store, SettingKey::kSkipCount, SettingKey::kSkipList,
                                     SkipListKey, kMaxSkippedPrograms, ok));

  std::vector<std::u16string> shown =
      ReadList(store, SettingKey::kLabelOnCount, SettingKey::kLabelOnList, LabelOnListKey,
               kMaxLabelChoices, ok);
  std::vector<std::u16string> hidden =
      ReadList(store, SettingKey::kLabelOffCount, SettingKey::kLabelOffList, LabelOffListKey,
               kMaxLabelChoices, ok);
  target.SetLabelChoices(std::move(shown), std::move(hidden));
  // Only the word the save writes switches them off: a junk value leaves the
  // labels as a first run has them.
  if (IsIgnoringCase(Read(store, SettingKey::kTitleLabels, ok), u"false")) {
    target.SwitchTitleLabelsOff();
  }
  return ok;
}

}  // namespace stampix
