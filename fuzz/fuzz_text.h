#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

namespace stampix {

// Text from fuzz input, mostly built from pieces that matter to the composer
// (tokens, the rule separator, surrogates) so that mutations reach them.
std::u16string FuzzText(FuzzedDataProvider& data, std::size_t maxPieces);

// Text with no digit, colon or token: never mistaken for a stamp.
std::u16string FuzzPlainText(FuzzedDataProvider& data, std::size_t maxPieces);

}  // namespace stampix
