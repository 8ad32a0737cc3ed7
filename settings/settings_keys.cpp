/*
 * Forms the stored names of list entries by setting the number in decimal behind the key's name,
 * so n = 2 gives SkipList2 or LabelOn2.
 */
#include "settings/settings_keys.h"

#include "core/text/decimal.h"

namespace stampix {

// Checks the last row, whose index shifts when a row above it is added or dropped.
static_assert(KeyInfo(SettingKey::kTitleLabels).key == SettingKey::kTitleLabels,
              "kSettingKeys is indexed by SettingKey");

std::u16string RemoveListKey(int n) {
  return std::u16string(KeyInfo(SettingKey::kRemoveList).name) + DecimalText(n);
}

std::u16string SkipListKey(int n) {
  return std::u16string(KeyInfo(SettingKey::kSkipList).name) + DecimalText(n);
}

std::u16string LabelOnListKey(int n) {
  return std::u16string(KeyInfo(SettingKey::kLabelOnList).name) + DecimalText(n);
}

std::u16string LabelOffListKey(int n) {
  return std::u16string(KeyInfo(SettingKey::kLabelOffList).name) + DecimalText(n);
}

}  // namespace stampix
