#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/composer/surroundings.h"

namespace stampix {

enum class TokenKind {
  kTimeWithSeconds,
  kTime,
  kHundredths,
  kLongDate,
  kWeekdayName,
  kDayTwoDigits,
  kMonthName,
  kMonthTwoDigits,
  kYearTwoDigits,
  kWeekdayAbbreviation,
  kYearFourDigits,
  kShortDate,
  kDirectory,
};

struct TokenSpec {
  std::u16string_view text;
  TokenKind kind;
};

// Replacement order: a token that begins with a shorter one comes first.
// The caption token "$c" is not listed; it is always replaced last.
inline constexpr std::array<TokenSpec, 13> kTokens = {{
    {u"$tt", TokenKind::kTimeWithSeconds},
    {u"$t", TokenKind::kTime},
    {u"$ms", TokenKind::kHundredths},
    {u"$dd", TokenKind::kLongDate},
    {u"$di", TokenKind::kWeekdayName},
    {u"$dn", TokenKind::kDayTwoDigits},
    {u"$dm", TokenKind::kMonthName},
    {u"$dsm", TokenKind::kMonthTwoDigits},
    {u"$dsy", TokenKind::kYearTwoDigits},
    {u"$ds", TokenKind::kWeekdayAbbreviation},
    {u"$dy", TokenKind::kYearFourDigits},
    {u"$d", TokenKind::kShortDate},
    {u"$p", TokenKind::kDirectory},
}};

inline constexpr std::u16string_view kCaptionToken = u"$c";

// Hundredths of the current second from seconds since midnight: the
// product by 100 in double precision, rounded half to even, modulo 100.
int HundredthsOf(float secondsSinceMidnight);

// Takes one fresh reading of what the token needs and writes its value
// into out (which is cleared first).
void FormatTokenValue(TokenKind kind, Surroundings& clock, bool ampm, std::u16string& out);

}  // namespace stampix
