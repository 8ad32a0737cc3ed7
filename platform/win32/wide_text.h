#pragma once

#include <string>
#include <string_view>

namespace stampix::win32 {

// wchar_t is a UTF-16 unit on Windows, so the conversions only retype.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline std::wstring ToWide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

inline std::u16string FromWide(std::wstring_view text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace stampix::win32
