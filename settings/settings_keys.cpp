#include "settings/settings_keys.h"

namespace stampix {

static_assert(KeyInfo(SettingKey::kSkipList).key == SettingKey::kSkipList,
              "kSettingKeys is indexed by SettingKey");

std::u16string DecimalText(std::int64_t value) {
  std::u16string digits;
  const bool negative = value < 0;
  // Work on the negative side so that the lowest value needs no special case.
  std::int64_t rest = negative ? value : -value;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' - rest % 10));
    rest /= 10;
  } while (rest != 0);
  if (negative) digits.insert(digits.begin(), u'-');
  return digits;
}

std::u16string RemoveListKey(int n) {
  return std::u16string(KeyInfo(SettingKey::kRemoveList).name) + DecimalText(n);
}

std::u16string SkipListKey(int n) {
  return std::u16string(KeyInfo(SettingKey::kSkipList).name) + DecimalText(n);
}

}  // namespace stampix
