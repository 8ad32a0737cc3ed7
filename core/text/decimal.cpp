#include "core/text/decimal.h"

namespace stampix {

void AppendDecimal(std::u16string& out, std::int64_t value, int minDigits) {
  if (value < 0) out.push_back(u'-');
  // Digits from the negative side, so that the lowest value needs no special
  // case; no allocation beyond out's own growth.
  std::int64_t rest = value < 0 ? value : -value;
  char16_t digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' - rest % 10);
    rest /= 10;
  } while (rest != 0);
  while (count < minDigits && count < static_cast<int>(std::size(digits))) digits[count++] = u'0';
  while (count > 0) out.push_back(digits[--count]);
}

std::u16string DecimalText(std::int64_t value) {
  std::u16string text;
  AppendDecimal(text, value);
  return text;
}

}  // namespace stampix
