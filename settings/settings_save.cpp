/*
 * Turns the options into the full list of key and value pairs and hands it to the store as one
 * replacement, so a key not in the list is gone after the save.
 */
#include "settings/settings_save.h"

#include "core/text/decimal.h"
#include "settings/settings_keys.h"

namespace stampix {

SettingEntries SettingsEntriesFor(const SavedOptions& options) {
  auto name = [](SettingKey key) { return std::u16string(KeyInfo(key).name); };
  SettingEntries entries;
  entries.reserve(4 + options.rules.size());
  entries.emplace_back(name(SettingKey::kFormat), options.format);
  entries.emplace_back(name(SettingKey::kAmPm), options.ampm ? u"True" : u"False");
  entries.emplace_back(name(SettingKey::kSpeed), DecimalText(options.interval));
  // An empty list is written as 0, which the load tells apart from its default -1 and so adds no
  // first-run rule.
  entries.emplace_back(name(SettingKey::kRemoveCount),
                       DecimalText(static_cast<std::int64_t>(options.rules.size())));
  for (std::size_t p = 0; p < options.rules.size(); ++p) {
    // Keys count from 1: rules[0] goes to RemoveList1.
    entries.emplace_back(RemoveListKey(static_cast<int>(p + 1)), options.rules[p]);
  }
  if (!options.skipped.empty()) {
    entries.emplace_back(name(SettingKey::kSkipCount),
                         DecimalText(static_cast<std::int64_t>(options.skipped.size())));
    for (std::size_t p = 0; p < options.skipped.size(); ++p) {
      entries.emplace_back(SkipListKey(static_cast<int>(p + 1)), options.skipped[p]);
    }
  }
  return entries;
}

bool SaveSettings(SettingsStore& store, const SavedOptions& options) {
  return store.ReplaceSection(SettingsEntriesFor(options));
}

}  // namespace stampix
