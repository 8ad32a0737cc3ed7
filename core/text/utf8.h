#pragma once

#include <string>
#include <string_view>

namespace stampix {

// Appends one code point (at most U+10FFFF, no surrogate) as UTF-16.
void AppendUtf16(std::u16string& out, char32_t codePoint);

// UTF-8 bytes to UTF-16. Malformed sequences (overlong forms, surrogates,
// truncated sequences, stray continuation bytes) become U+FFFD each.
std::u16string Utf8ToUtf16(std::string_view utf8);

// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace stampix
