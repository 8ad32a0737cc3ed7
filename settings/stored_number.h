#pragma once

#include <cstdint>
#include <string_view>

namespace stampix {

// Reads a stored value as a number: leading blanks, an optional sign, digits,
// optionally "." and digits; reading stops at the first character that does
// not fit, and a value without a number reads as 0. The number is rounded to
// the nearest whole number, halves to the even neighbour, and limited to the
// signed 16-bit range.
std::int16_t ReadStoredNumber(std::u16string_view value);

}  // namespace stampix
