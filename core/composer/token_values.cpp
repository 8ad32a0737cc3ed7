/*
 * Turns a clock reading or a directory path into the text that takes a token's place. Both
 * formatters replace the content of a buffer the caller passes in, so one buffer can serve token
 * after token. The clock itself is not read here: every part of a value comes from the reading
 * handed in, which keeps tokens formatted from the same reading consistent.
 */
#include "core/composer/token_values.h"

#include "core/text/decimal.h"

namespace stampix {
namespace {

// A reading out of range gives an empty name rather than a wild read.
template <std::size_t N>
std::u16string_view NameAt(const std::array<std::u16string, N>& names, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= N) return {};
  // The view points into names and holds only while that array is unchanged.
  return names[static_cast<std::size_t>(index)];
}

void AppendTime(std::u16string& out, const LocalDateTime& now, const LocaleTexts& locale, bool ampm,
                bool withSeconds) {
  int hour = now.hour;
  if (ampm) {
    // Hour 0 and hour 12 both become 12, and 13 becomes 1.
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  AppendDecimal(out, hour, 2);
  out.append(locale.timeSeparator);
  AppendDecimal(out, now.minute, 2);
  if (withSeconds) {
    out.append(locale.timeSeparator);
    AppendDecimal(out, now.second, 2);
  }
  if (ampm) {
    out.push_back(u' ');
    // Tests now.hour because the local hour has been folded to 1..12 and no longer tells morning
    // from afternoon.
    out.append(now.hour < 12 ? locale.amDesignator : locale.pmDesignator);
  }
}

}  // namespace

int HundredthsOf(const LocalDateTime& now) {
  // A reading out of range gives a two-digit value all the same.
  const int millisecond = now.millisecond < 0 ? 0 : now.millisecond % 1000;
  // Truncation keeps 999 at 99; rounding would give 100, which needs a third digit.
  return millisecond / 10;
}

// Only the caption token needs masking: the directory comes last in kTokens, so the clock tokens'
// passes are over when the path goes in and a "$t" in it stays as it is.
void FormatDirectoryToken(std::u16string_view directory, std::u16string& out) {
  out.assign(directory);
  for (std::size_t pos = out.find(kCaptionToken); pos != std::u16string::npos;
       pos = out.find(kCaptionToken, pos + kCaptionToken.size())) {
    // The overwrite keeps the length, so positions stay valid: "/a$c/b" becomes "/a$C/b", which
    // the case-sensitive caption search passes over.
    out[pos + 1] = u'C';
  }
}

void FormatClockToken(TokenKind kind, const LocalDateTime& now, const LocaleTexts& locale,
                      bool ampm, std::u16string& out) {
  out.clear();
  switch (kind) {
    case TokenKind::kTimeWithSeconds:
      AppendTime(out, now, locale, ampm, true);
      break;
    case TokenKind::kTime:
      AppendTime(out, now, locale, ampm, false);
      break;
    case TokenKind::kLongDate:
      AppendDecimal(out, now.day, 1);
      out.push_back(u' ');
      // Months count from 1 but the array from 0; weekdays already count from 0 and are used
      // unshifted below.
      out.append(NameAt(locale.monthAbbreviations, now.month - 1));
      out.append(u", ");
      AppendDecimal(out, now.year, 4);
      break;
    case TokenKind::kWeekdayName:
      out.append(NameAt(locale.weekdayNames, now.weekday));
      break;
    case TokenKind::kDayTwoDigits:
      AppendDecimal(out, now.day, 2);
      break;
    case TokenKind::kMonthName:
      out.append(NameAt(locale.monthNames, now.month - 1));
      break;
    case TokenKind::kMonthTwoDigits:
      AppendDecimal(out, now.month, 2);
      break;
    case TokenKind::kYearTwoDigits:
      AppendDecimal(out, now.year % 100, 2);
      break;
    case TokenKind::kWeekdayAbbreviation:
      out.append(NameAt(locale.weekdayAbbreviations, now.weekday));
      break;
    case TokenKind::kYearFourDigits:
      AppendDecimal(out, now.year, 4);
      break;
    case TokenKind::kShortDate:
      // The order is day, month, year in every locale; only the separator is the user's.
      AppendDecimal(out, now.day, 2);
      out.append(locale.dateSeparator);
      AppendDecimal(out, now.month, 2);
      out.append(locale.dateSeparator);
      AppendDecimal(out, now.year % 100, 2);
      break;
    case TokenKind::kHundredths:
      AppendDecimal(out, HundredthsOf(now), 2);
      break;
    case TokenKind::kDirectory:
      // out stays empty here, as it was cleared above.
      break;  // not a clock token
  }
}

}  // namespace stampix
