/*
 * Checks that AppendDecimal adds a number's digits to text already in the string, padded with
 * zeros to a minimum width.
 */
#include "core/text/decimal.h"

#include <gtest/gtest.h>

#include <limits>

namespace stampix {
namespace {

TEST(DecimalTest, DigitsPaddedAfterTheSignAndTheWholeRange) {
  struct Case {
    std::int64_t value;
    int minDigits;
    std::u16string_view text;
  };
  // The width counts digits without the sign: -5 with minDigits 2 gives -05.
  const Case cases[] = {
      {0, 1, u"0"},
      {7, 2, u"07"},
      {2004, 4, u"2004"},
      {123, 2, u"123"},
      {-5, 2, u"-05"},
      {std::numeric_limits<std::int64_t>::max(), 1, u"9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), 1, u"-9223372036854775808"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The leading x shows that earlier text is kept.
    std::u16string out = u"x";
    AppendDecimal(out, c.value, c.minDigits);
    EXPECT_EQ(out, u"x" + std::u16string(c.text));
  }
  EXPECT_EQ(DecimalText(-42), u"-42");
}

}  // namespace
}  // namespace stampix
