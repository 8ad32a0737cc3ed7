#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace stampix {

// The property types a window title comes in.
enum class TitleEncoding { kUtf8String, kLatin1String, kCompoundText, kOther };

// COMPOUND_TEXT bytes to UTF-8, or nullopt when they cannot be converted.
using CompoundTextToUtf8 = std::function<std::optional<std::string>(std::string_view bytes)>;

// A title property's bytes to UTF-16. Only format 8 carries text. The text
// ends at the first NUL (a text property may hold a NUL-separated list).
// COMPOUND_TEXT without escape sequences is Latin-1 by definition and needs
// no converter; with them it goes through compound (may be empty), and an
// unconvertible title reads as empty, as does a type that is not text.
std::u16string DecodeTitleProperty(TitleEncoding encoding, std::uint8_t format,
                                   std::string_view bytes, const CompoundTextToUtf8& compound);

// Whether ICCCM's STRING type (Latin-1 graphic characters, tab, newline)
// holds the text; WM_NAME then goes out as STRING, else as COMPOUND_TEXT.
bool FitsLatin1String(std::u16string_view text);
// The text as STRING bytes; only for a text that FitsLatin1String.
std::string ToLatin1String(std::u16string_view text);

}  // namespace stampix
