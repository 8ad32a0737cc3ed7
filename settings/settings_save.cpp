/*
 * Flattens the options into key and value texts, fixed keys first and optional lists after, and
 * hands them to the store as one replacement.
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
  // Written even when it is 0: with the key missing, the load would fall back to -1 and bring the
  // first-run rule back.
  entries.emplace_back(name(SettingKey::kRemoveCount),
                       DecimalText(static_cast<std::int64_t>(options.rules.size())));
  // Numbering starts at 1, as the load counts: rules[0] is stored as RemoveList1.
  for (std::size_t p = 0; p < options.rules.size(); ++p) {
    entries.emplace_back(RemoveListKey(static_cast<int>(p + 1)), options.rules[p]);
  }
  // Lists an older version never wrote are left out while empty.
  const auto list = [&](SettingKey countKey, std::u16string (*keyOf)(int),
                        const std::vector<std::u16string>& programs) {
    // With its count missing the list loads with its default count of 0.
    if (programs.empty()) return;
    entries.emplace_back(name(countKey), DecimalText(static_cast<std::int64_t>(programs.size())));
    for (std::size_t p = 0; p < programs.size(); ++p) {
      entries.emplace_back(keyOf(static_cast<int>(p + 1)), programs[p]);
    }
  };
  list(SettingKey::kSkipCount, SkipListKey, options.skipped);
  list(SettingKey::kLabelOnCount, LabelOnListKey, options.labelsShown);
  list(SettingKey::kLabelOffCount, LabelOffListKey, options.labelsHidden);
  // True is the table's default, so a missing key loads as labels on.
  if (!options.titleLabels) entries.emplace_back(name(SettingKey::kTitleLabels), u"False");
  return entries;
}

bool SaveSettings(SettingsStore& store, const SavedOptions& options) {
  return store.ReplaceSection(SettingsEntriesFor(options));
}

}  // namespace stampix
