#pragma once

#include <langinfo.h>

#include <functional>
#include <string>
#include <string_view>

#include "core/composer/surroundings.h"

namespace stampix {

// Whether a character is a punctuation mark, as the locale classifies it.
using PunctuationTest = std::function<bool(char32_t)>;

// The fields a separator stands between.
enum class FormatFields {
  kTime,  // hour, minute, second
  kDate,  // day, month, year
};

// The separator between the first two adjacent fields of the kind in a
// strftime format (already decoded; composites such as %T, %D and %r are
// written out): a punctuation mark, with any blanks that follow it. Empty
// when those fields are not separated by punctuation: a unit mark (時, 년),
// a letter, a blank or another conversion such as %Z, or nothing.
std::u16string SeparatorFromFormat(std::u16string_view format, FormatFields fields,
                                   const PunctuationTest& isPunctuation,
                                   std::u16string_view ampmTimeFormat = u"%I:%M:%S %p");

// Reads one nl_langinfo item: raw bytes in the locale's codeset.
using LangInfoReader = std::function<std::string(nl_item)>;
// Turns such bytes into UTF-16, character by character.
using LocaleDecoder = std::function<std::u16string(std::string_view)>;

// Builds the texts the date and time tokens use. Separators come from the
// locale's own time and date formats; a format without punctuation
// between its fields gives ":" and "/", and an empty designator (usual in
// 24-hour locales) gives "AM" or "PM", as on Windows. Names and
// designators come without the blanks glibc pads some of them with.
LocaleTexts LocaleTextsFrom(const LangInfoReader& read, const LocaleDecoder& decode,
                            const PunctuationTest& isPunctuation);

}  // namespace stampix
