/*
 * Turns fuzz bytes into UTF-16 strings. Each builder draws a piece count, then spends at least a
 * byte per piece to pick from its table, so a small mutation swaps whole tokens. The limit counts
 * pieces, not units: one piece can add six.
 */
#include "fuzz/fuzz_text.h"

#include <array>
#include <string_view>

namespace stampix {
namespace {

constexpr std::array<std::u16string_view, 30> kPieces = {
    u"$c",           u"$tt",    u"$t",     u"$ms",    u"$dd", u"$di", u"$dn", u"$dm",
    u"$dsm",         u"$dsy",   u"$ds",    u"$dy",    u"$d",  u"$p",  u"$C",  u"$",
    u">>>",          u">",      u" - ",    u"a",      u"b",   u"ab",  u" ",   u"Report",
    u"\xD83D\xDE00", u"\xD800", u"\xDC00", u"\x65E5", u"0",   u"\0"};

constexpr std::array<std::u16string_view, 10> kPlainPieces = {
    u"a", u"b", u"ab", u" ", u" - ", u"Report", u"\x65E5", u"\xD83D\xDE00", u"x", u"Editor"};

}  // namespace

std::u16string FuzzText(FuzzedDataProvider& data, std::size_t maxPieces) {
  std::u16string text;
  const std::size_t pieces = data.ConsumeIntegralInRange<std::size_t>(0, maxPieces);
  // Once the input is used up, the provider returns zeros, which would pad the text with "$c";
  // hence the stop.
  for (std::size_t i = 0; i < pieces && data.remaining_bytes() > 0; ++i) {
    const auto choice = data.ConsumeIntegral<std::uint8_t>();
    // 30 pieces times 6 gives 180: bytes 0 to 179 pick each piece equally often, and 180 to 255
    // add an arbitrary unit.
    if (choice < kPieces.size() * 6) {
      text.append(kPieces[choice % kPieces.size()]);
    } else {
      text.push_back(data.ConsumeIntegral<char16_t>());
    }
  }
  return text;
}

std::u16string FuzzPlainText(FuzzedDataProvider& data, std::size_t maxPieces) {
  std::u16string text;
  const std::size_t pieces = data.ConsumeIntegralInRange<std::size_t>(0, maxPieces);
  for (std::size_t i = 0; i < pieces && data.remaining_bytes() > 0; ++i) {
    text.append(kPlainPieces[data.ConsumeIntegral<std::uint8_t>() % kPlainPieces.size()]);
  }
  return text;
}

}  // namespace stampix
