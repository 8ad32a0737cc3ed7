/*
 * Derives date and time separators, designators and names from the C library's locale items. A
 * strftime format is split into conversions and literal runs, with composites written out, and the
 * text between the first two neighbouring fields becomes the separator if it is a punctuation mark
 * with optional blanks. Reading, decoding and classifying characters come in as functions, so
 * nothing here touches the process's locale.
 */
#include "platform/posix/locale_formats.h"

#include <optional>
#include <vector>

namespace stampix {
namespace {

// '0' counts as a flag here, so the width digits are skipped in a step of their own.
constexpr std::u16string_view kFlags = u"_-0^#";

// One piece of a strftime format: a conversion (its letter) or literal text.
struct Piece {
  char16_t conversion = 0;  // 0: literal
  std::u16string literal;
};

// Composite conversions that carry their own separators.
std::optional<std::u16string_view> Expansion(char16_t conversion,
                                             std::u16string_view ampmTimeFormat) {
  switch (conversion) {
    case u'T':
      return u"%H:%M:%S";
    case u'R':
      return u"%H:%M";
    case u'D':
      return u"%m/%d/%y";
    case u'F':
      return u"%Y-%m-%d";
    case u'r':
      // glibc's own fallback when the locale leaves T_FMT_AMPM empty.
      return ampmTimeFormat.empty() ? u"%I:%M:%S %p" : ampmTimeFormat;
    default:
      return std::nullopt;
  }
}

// Neighbouring text joins into one piece. Split hands over one unit at a time, yet the ". " of
// "%d. %m" must reach the separator test whole.
void AppendLiteral(std::vector<Piece>& pieces, std::u16string_view text) {
  if (pieces.empty() || pieces.back().conversion != 0) pieces.emplace_back();
  pieces.back().literal.append(text);
}

// Splits format into pieces, composites written out up to depth levels
// (locales nest shallowly; %r may name a format holding %T).
void Split(std::u16string_view format, std::u16string_view ampmTimeFormat, int depth,
           std::vector<Piece>& pieces) {
  for (std::size_t i = 0; i < format.size();) {
    if (format[i] != u'%') {
      AppendLiteral(pieces, format.substr(i, 1));
      ++i;
      continue;
    }
    // Flags, width and an E or O modifier are passed over, so "%-d", "%02d" and "%Od" all yield
    // the conversion 'd'.
    std::size_t j = i + 1;
    while (j < format.size() && kFlags.find(format[j]) != std::u16string_view::npos) ++j;
    while (j < format.size() && format[j] >= u'0' && format[j] <= u'9') ++j;
    if (j < format.size() && (format[j] == u'E' || format[j] == u'O')) ++j;
    if (j >= format.size()) {  // a dangling '%' stands for itself
      AppendLiteral(pieces, format.substr(i));
      break;
    }
    const char16_t conversion = format[j];
    i = j + 1;
    if (conversion == u'%') {
      AppendLiteral(pieces, u"%");
    } else if (conversion == u'n') {
      AppendLiteral(pieces, u"\n");
    } else if (conversion == u't') {
      AppendLiteral(pieces, u"\t");
    } else if (const auto expansion = Expansion(conversion, ampmTimeFormat);
               expansion && depth > 0) {
      Split(*expansion, ampmTimeFormat, depth - 1, pieces);
    } else {
      // A composite met at depth 0 also lands here under its own letter, which ends the recursion
      // even when the %r format names %r itself.
      pieces.push_back({conversion, {}});
    }
  }
}

bool IsField(char16_t conversion, FormatFields fields) {
  const std::u16string_view letters = fields == FormatFields::kTime ? u"HIklMS" : u"demBbhyYCGg";
  return conversion != 0 && letters.find(conversion) != std::u16string_view::npos;
}

// The text must not be empty; IsSeparator checks that first. A surrogate pair is joined: D83D DE00
// gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone surrogate comes back as it is.
char32_t FirstCodePoint(std::u16string_view text) {
  const char16_t first = text[0];
  if (first >= 0xD800 && first <= 0xDBFF && text.size() > 1 && text[1] >= 0xDC00 &&
      text[1] <= 0xDFFF) {
    return 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (text[1] - 0xDC00);
  }
  return first;
}

// A punctuation mark, possibly followed by blanks ("%Y. %m. %d.").
bool IsSeparator(std::u16string_view literal, const PunctuationTest& isPunctuation) {
  if (literal.empty()) return false;
  const char32_t first = FirstCodePoint(literal);
  if (!isPunctuation(first)) return false;
  // The search for blanks starts after the whole mark, which takes two units above U+FFFF. So ". "
  // passes and ".-" does not.
  const std::size_t units = first > 0xFFFF ? 2 : 1;
  return literal.find_first_not_of(u' ', units) == std::u16string_view::npos;
}

std::u16string Trimmed(std::u16string text) {
  const std::size_t first = text.find_first_not_of(u" \t");
  if (first == std::u16string::npos) return {};
  const std::size_t last = text.find_last_not_of(u" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::u16string SeparatorFromFormat(std::u16string_view format, FormatFields fields,
                                   const PunctuationTest& isPunctuation,
                                   std::u16string_view ampmTimeFormat) {
  std::vector<Piece> pieces;
  // Two levels cover %r naming a format that holds %T. The pointer and view below refer into
  // pieces, which must not grow after this call.
  Split(format, ampmTimeFormat, 2, pieces);
  // Only the first two fields that follow each other count: "%d %b, %Y"
  // separates day and month by a blank, and its comma is no date separator.
  const Piece* previousField = nullptr;
  std::u16string_view between;
  // In "%a %d.%m.%Y", %a is no field, %d becomes the previous field, and %m then finds "." between
  // the two and ends the search.
  for (const Piece& piece : pieces) {
    if (piece.conversion == 0) {
      between = piece.literal;
      continue;
    }
    if (!IsField(piece.conversion, fields)) {
      previousField = nullptr;
      continue;
    }
    if (previousField != nullptr) {
      return IsSeparator(between, isPunctuation) ? std::u16string(between) : std::u16string();
    }
    previousField = &piece;
    // Drops text from before this field; otherwise " %H%M" would offer its leading blank as the
    // text between hour and minute.
    between = {};
  }
  return {};
}

LocaleTexts LocaleTextsFrom(const LangInfoReader& read, const LocaleDecoder& decode,
                            const PunctuationTest& isPunctuation) {
  LocaleTexts texts;
  const std::u16string ampmFormat = decode(read(T_FMT_AMPM));
  const std::u16string timeSeparator =
      SeparatorFromFormat(decode(read(T_FMT)), FormatFields::kTime, isPunctuation, ampmFormat);
  const std::u16string dateSeparator =
      SeparatorFromFormat(decode(read(D_FMT)), FormatFields::kDate, isPunctuation, ampmFormat);
  // An empty result must not overwrite the value that LocaleTexts starts with.
  if (!timeSeparator.empty()) texts.timeSeparator = timeSeparator;
  if (!dateSeparator.empty()) texts.dateSeparator = dateSeparator;
  std::u16string am = Trimmed(decode(read(AM_STR)));
  std::u16string pm = Trimmed(decode(read(PM_STR)));
  if (!am.empty()) texts.amDesignator = std::move(am);
  if (!pm.empty()) texts.pmDesignator = std::move(pm);

  static constexpr nl_item kMonths[12] = {MON_1, MON_2, MON_3, MON_4,  MON_5,  MON_6,
                                          MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
  static constexpr nl_item kMonthAbbreviations[12] = {ABMON_1, ABMON_2,  ABMON_3,  ABMON_4,
                                                      ABMON_5, ABMON_6,  ABMON_7,  ABMON_8,
                                                      ABMON_9, ABMON_10, ABMON_11, ABMON_12};
  // DAY_1 is Sunday, so the index runs as tm_wday does, from 0 for Sunday.
  static constexpr nl_item kDays[7] = {DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7};
  static constexpr nl_item kDayAbbreviations[7] = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4,
                                                   ABDAY_5, ABDAY_6, ABDAY_7};
  // Names have no fallback: one that is blank in the locale is stored empty.
  for (std::size_t i = 0; i < 12; ++i) {
    texts.monthNames[i] = Trimmed(decode(read(kMonths[i])));
    texts.monthAbbreviations[i] = Trimmed(decode(read(kMonthAbbreviations[i])));
  }
  for (std::size_t i = 0; i < 7; ++i) {
    texts.weekdayNames[i] = Trimmed(decode(read(kDays[i])));
    texts.weekdayAbbreviations[i] = Trimmed(decode(read(kDayAbbreviations[i])));
  }
  return texts;
}

}  // namespace stampix
