#include "settings/stored_number.h"

#include <cstddef>
#include <limits>

namespace stampix {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// A fraction, kept as the three facts half-to-even rounding needs.
enum class Fraction { kBelowHalf, kHalf, kAboveHalf };

// Reads ".ddd" at i, if there is one, deciding on the digits themselves so
// that no binary rounding creeps in.
Fraction ReadFraction(std::u16string_view value, std::size_t& i) {
  if (i >= value.size() || value[i] != u'.') return Fraction::kBelowHalf;
  ++i;
  if (i >= value.size() || !IsDigit(value[i])) return Fraction::kBelowHalf;
  const char16_t first = value[i++];
  bool restNonZero = false;
  while (i < value.size() && IsDigit(value[i])) {
    restNonZero = restNonZero || value[i] != u'0';
    ++i;
  }
  if (first > u'5' || (first == u'5' && restNonZero)) return Fraction::kAboveHalf;
  return first == u'5' ? Fraction::kHalf : Fraction::kBelowHalf;
}

}  // namespace

std::int16_t ReadStoredNumber(std::u16string_view value) {
  std::size_t i = 0;
  while (i < value.size() && IsBlank(value[i])) ++i;

  bool negative = false;
  if (i < value.size() && (value[i] == u'+' || value[i] == u'-')) {
    negative = value[i] == u'-';
    ++i;
  }

  // Whole part, saturated well above the 16-bit range so that long digit runs
  // cannot overflow.
  constexpr std::int64_t kSaturation = 1'000'000;
  std::int64_t whole = 0;
  while (i < value.size() && IsDigit(value[i])) {
    whole = whole * 10 + (value[i] - u'0');
    if (whole > kSaturation) whole = kSaturation;
    ++i;
  }

  const Fraction fraction = ReadFraction(value, i);

  std::int64_t rounded = whole;
  if (fraction == Fraction::kAboveHalf || (fraction == Fraction::kHalf && whole % 2 != 0)) {
    ++rounded;
  }
  if (negative) rounded = -rounded;

  constexpr std::int64_t kLow = std::numeric_limits<std::int16_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int16_t>::max();
  if (rounded < kLow) rounded = kLow;
  if (rounded > kHigh) rounded = kHigh;
  return static_cast<std::int16_t>(rounded);
}

}  // namespace stampix
