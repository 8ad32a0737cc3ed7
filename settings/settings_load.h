#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace stampix {

// Where the load puts what it reads, in the order it reads it. Form1 routes
// each call into its controls' own handlers.
class SettingsTarget {
 public:
  virtual ~SettingsTarget() = default;
  virtual void SetTemplate(std::u16string text) = 0;
  // Only called when the stored option is on; off leaves the box alone.
  virtual void CheckAmPm() = 0;
  virtual void AppendRule(std::u16string entry) = 0;
  // s: the stored "Speed" as a whole number, not yet limited to 1..2000.
  virtual void PlaceSlider(std::int16_t s) = 0;
  // The stored programs left alone, as stored: not yet trimmed or deduplicated.
  virtual void SetSkippedPrograms(std::vector<std::u16string> programs) = 0;
  // The programs whose title label was forced on and off, as stored.
  virtual void SetLabelChoices(std::vector<std::u16string> shown,
                               std::vector<std::u16string> hidden) = 0;
  // Only called when the stored switch says no title labels at all.
  virtual void SwitchTitleLabelsOff() = 0;
};

// Reads Format, AMPM, RemoveCount, the rules, Speed, the skipped programs,
// the title label choices and their switch. A failed read counts
// as the key's default, so a broken store starts the program as a first run
// would instead of stopping it. Returns false when any read failed: the
// options then came (partly) from the defaults, and saving them would put
// the defaults over what the store holds.
[[nodiscard]] bool LoadSettings(SettingsStore& store, SettingsTarget& target);

}  // namespace stampix
