/*
 * A single table-driven test feeds stored texts to ReadStoredNumber, converted to UTF-16 first,
 * and compares the integers that come back.
 */
#include "settings/stored_number.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/utf8.h"

namespace stampix {
namespace {

TEST(StoredNumberTest, ReadsTheLeadingNumberRoundedHalfToEvenWithin16Bits) {
  struct Case {
    const char* stored;
    int expected;
  };
  // Reading ends at the first character that cannot continue a plain decimal, so "1e3" and "1,5"
  // both give 1. Ties go to the even neighbour (2.5 to 2, 3.5 to 4), and results stay within
  // -32768 to 32767.
  const Case cases[] = {
      {"250", 250},
      {"  42", 42},
      {"\t7", 7},
      {"-1", -1},
      {"+12", 12},
      {"-1x", -1},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {" - 3", 0},
      {"2.5", 2},
      {"3.5", 4},
      {"-2.5", -2},
      {"-3.5", -4},
      {"2.51", 3},
      {"2.4999", 2},
      {"0.5", 0},
      {"1.5", 2},
      {"7.", 7},
      {".6", 1},
      {"1,5", 1},
      {"1e3", 1},
      {"12 3", 12},
      {"32767", 32767},
      {"32768", 32767},
      {"-32768", -32768},
      {"-32769", -32768},
      {"99999999999999999999", 32767},
      {"32767.5", 32767},
      {"-0.5", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ReadStoredNumber(Utf8ToUtf16(c.stored)), c.expected);
  }
}

}  // namespace
}  // namespace stampix
