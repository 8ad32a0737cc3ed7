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

// Hundredths of the reading's second, truncated: never ahead of its
// seconds, so "$tt.$ms" reads as one instant.
int HundredthsOf(const LocalDateTime& now);

// Whether the token's value comes from the clock.
constexpr bool ReadsClock(TokenKind kind) { return kind != TokenKind::kDirectory; }

// Writes the value of a clock token for the reading `now` into out (which
// is cleared first).
void FormatClockToken(TokenKind kind, const LocalDateTime& now, const LocaleTexts& locale,
                      bool ampm, std::u16string& out);

// The directory token's value: the path with every "$c" written "$C", so
// the final caption pass never puts the caption into it.
void FormatDirectoryToken(std::u16string_view directory, std::u16string& out);

}  // namespace stampix
