#include "platform/posix/locale_formats.h"

#include <algorithm>
#include <cstring>

namespace stampix {
namespace {

// Composite conversions that carry their own separators.
std::string_view Expansion(char conversion, std::string_view ampmTimeFormat) {
  switch (conversion) {
    case 'T':
      return "%H:%M:%S";
    case 'R':
      return "%H:%M";
    case 'D':
      return "%m/%d/%y";
    case 'F':
      return "%Y-%m-%d";
    case 'r':
      return ampmTimeFormat;
    default:
      return {};
  }
}

// Length of the conversion at format[i] == '%', or 0 for "%%" and a dangling '%'.
std::size_t ConversionLength(std::string_view format, std::size_t i) {
  std::size_t j = i + 1;
  while (j < format.size() && std::strchr("_-0^#", format[j]) != nullptr) ++j;
  while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
  if (j < format.size() && (format[j] == 'E' || format[j] == 'O')) ++j;
  if (j >= format.size() || format[j] == '%') return 0;
  return j - i + 1;
}

// Writes composites out, nested at most depth levels (locales nest shallowly).
std::string Expand(std::string_view format, std::string_view ampmTimeFormat, int depth) {
  std::string out;
  for (std::size_t i = 0; i < format.size();) {
    if (format[i] != '%') {
      out.push_back(format[i++]);
      continue;
    }
    const std::size_t length = ConversionLength(format, i);
    if (length == 0) {
      const std::size_t literal = std::min<std::size_t>(2, format.size() - i);
      out.append(format.substr(i, literal));
      i += literal;
      continue;
    }
    const std::string_view expansion = Expansion(format[i + length - 1], ampmTimeFormat);
    if (!expansion.empty() && depth > 0) {
      out += Expand(expansion, ampmTimeFormat, depth - 1);
    } else {
      out.append(format.substr(i, length));
    }
    i += length;
  }
  return out;
}

// Bytes of the first character at text[0] in a multibyte codeset; UTF-8
// lead bytes tell the length, other codesets here are single-byte.
std::size_t FirstCharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  if (lead >= 0xF0)
    length = 4;
  else if (lead >= 0xE0)
    length = 3;
  else if (lead >= 0xC0)
    length = 2;
  return std::min(length, text.size());
}

}  // namespace

std::string SeparatorFromFormat(std::string_view format, std::string_view ampmTimeFormat) {
  const std::string expanded = Expand(format, ampmTimeFormat, 2);
  const std::string_view text = expanded;
  bool seenConversion = false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t conversion = text[i] == '%' ? ConversionLength(text, i) : 0;
    if (conversion > 0) {
      if (seenConversion) return {};  // two conversions with nothing between
      seenConversion = true;
      i += conversion;
      continue;
    }
    if (seenConversion) {
      // "%%" stands for a literal percent sign.
      if (text[i] == '%') return "%";
      return std::string(text.substr(i, FirstCharacterLength(text.substr(i))));
    }
    i += text[i] == '%' && i + 1 < text.size() ? 2 : 1;
  }
  return {};
}

LocaleTexts LocaleTextsFrom(const LangInfoReader& read, const LocaleDecoder& decode) {
  LocaleTexts texts;
  const std::string ampmFormat = read(T_FMT_AMPM);
  const std::string timeSeparator = SeparatorFromFormat(read(T_FMT), ampmFormat);
  const std::string dateSeparator = SeparatorFromFormat(read(D_FMT), ampmFormat);
  if (!timeSeparator.empty()) texts.timeSeparator = decode(timeSeparator);
  if (!dateSeparator.empty()) texts.dateSeparator = decode(dateSeparator);
  const std::string am = read(AM_STR);
  const std::string pm = read(PM_STR);
  if (!am.empty()) texts.amDesignator = decode(am);
  if (!pm.empty()) texts.pmDesignator = decode(pm);

  static constexpr nl_item kMonths[12] = {MON_1, MON_2, MON_3, MON_4,  MON_5,  MON_6,
                                          MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
  static constexpr nl_item kMonthAbbreviations[12] = {ABMON_1, ABMON_2,  ABMON_3,  ABMON_4,
                                                      ABMON_5, ABMON_6,  ABMON_7,  ABMON_8,
                                                      ABMON_9, ABMON_10, ABMON_11, ABMON_12};
  static constexpr nl_item kDays[7] = {DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7};
  static constexpr nl_item kDayAbbreviations[7] = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4,
                                                   ABDAY_5, ABDAY_6, ABDAY_7};
  for (std::size_t i = 0; i < 12; ++i) {
    texts.monthNames[i] = decode(read(kMonths[i]));
    texts.monthAbbreviations[i] = decode(read(kMonthAbbreviations[i]));
  }
  for (std::size_t i = 0; i < 7; ++i) {
    texts.weekdayNames[i] = decode(read(kDays[i]));
    texts.weekdayAbbreviations[i] = decode(read(kDayAbbreviations[i]));
  }
  return texts;
}

}  // namespace stampix
