#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace stampix {

struct SavedOptions {
  std::u16string format;
  bool ampm = false;
  std::int32_t interval = 250;
  std::vector<std::u16string> rules;
  std::vector<std::u16string> skipped;
  std::vector<std::u16string> labelsShown{};
  std::vector<std::u16string> labelsHidden{};
  bool titleLabels = true;
};

// Exactly the keys a save leaves: Format, AMPM "True"/"False", Speed,
// RemoveCount and RemoveList1..n, then SkipCount and SkipList1..n while any
// program is skipped, LabelOnCount and LabelOn1..n, LabelOffCount and
// LabelOff1..n while those lists hold any, and TitleLabels "False" while the
// labels are off. Old rule keys and a pending ShowNow are not among them.
SettingEntries SettingsEntriesFor(const SavedOptions& options);

// Replaces the section in one step, so a failure or a crash part way leaves
// the previous run's options rather than an emptied or half-written section.
bool SaveSettings(SettingsStore& store, const SavedOptions& options);

}  // namespace stampix
