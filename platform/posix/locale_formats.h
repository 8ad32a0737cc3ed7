#pragma once

#include <langinfo.h>

#include <functional>
#include <string>
#include <string_view>

#include "core/composer/surroundings.h"

namespace stampix {

// The first character between the first two conversions of a strftime
// format, with the composite conversions (%T, %D, %r, ...) written out.
// Empty when the format has no such character.
std::string SeparatorFromFormat(std::string_view format,
                                std::string_view ampmTimeFormat = "%I:%M:%S %p");

// Reads one nl_langinfo item: raw bytes in the locale's codeset.
using LangInfoReader = std::function<std::string(nl_item)>;
// Turns such bytes into UTF-16.
using LocaleDecoder = std::function<std::u16string(std::string_view)>;

// Builds the texts the date and time tokens use. Separators come from the
// locale's own time and date formats; an empty designator (usual in
// 24-hour locales) and a format without separator fall back to the
// English defaults.
LocaleTexts LocaleTextsFrom(const LangInfoReader& read, const LocaleDecoder& decode);

}  // namespace stampix
