#pragma once

#include <cstdint>
#include <string>

namespace stampix {

// Appends value in decimal digits, at least minDigits of them (zeros in
// front, after any minus sign). No locale: these are the program's own
// numbers (times, stored options, counts), not text for a user's locale.
void AppendDecimal(std::u16string& out, std::int64_t value, int minDigits = 1);

std::u16string DecimalText(std::int64_t value);

}  // namespace stampix
