#include "core/composer/replace_all.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace stampix {
namespace {

constexpr char16_t kHigh = 0xD83D;  // U+1F600 as a surrogate pair
constexpr char16_t kLow = 0xDE00;

// The pairs come after `lead`. Built in one string rather than joined with
// operator+, which GCC 12 at -O3 flags with a false -Wrestrict
// (https://gcc.gnu.org/bugzilla/show_bug.cgi?id=105329).
std::u16string Pairs(std::size_t count, std::u16string_view lead = {}) {
  std::u16string text(lead);
  for (std::size_t i = 0; i < count; ++i) {
    text.push_back(kHigh);
    text.push_back(kLow);
  }
  return text;
}

struct ReplaceCase {
  std::u16string text;
  std::u16string find;
  std::u16string replacement;
  std::u16string expected;
};

TEST(ReplaceAllTest, ReplacesEveryOccurrenceLeftToRightWithoutRescanning) {
  const ReplaceCase cases[] = {
      {u"Report - Report", u"Report", u"Rpt", u"Rpt - Rpt"},
      {u"aaa", u"aa", u"b", u"ba"},      // occurrences never overlap
      {u"aaa", u"a", u"aa", u"aaaaaa"},  // inserted text is not rescanned
      {u"aXa", u"a", u"aXa", u"aXaXaXa"},
      {u"abab", u"ab", u"", u""},
      {u"abc", u"", u"X", u"abc"},  // empty find changes nothing
      {u"", u"a", u"b", u""},
      {u"xyz", u"q", u"r", u"xyz"},
      {u"Abc", u"a", u"x", u"Abc"},        // case-sensitive
      {u"$c-$c", u"$c", u"$C", u"$C-$C"},  // same length
      {u"tail a", u"a", u"bcd", u"tbcdil bcd"},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()) + " / " +
                 std::string(c.find.begin(), c.find.end()));
    EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.expected);
  }
}

TEST(ReplaceAllTest, InPlaceFormMatchesAndReusesScratch) {
  std::u16string text = u"one two one";
  std::u16string scratch;
  ReplaceAllInPlace(text, u"one", u"three", scratch);
  EXPECT_EQ(text, u"three two three");
  ReplaceAllInPlace(text, u"two", u"2", scratch);
  EXPECT_EQ(text, u"three 2 three");
}

TEST(ReplaceAllTest, GrowthStopsAtTheBound) {
  const std::u16string result = ReplaceAll(std::u16string(40000, u'a'), u"a", u"aa");
  EXPECT_EQ(result.size(), kMaxComposedLength);
  EXPECT_EQ(result.find_first_not_of(u'a'), std::u16string::npos);
}

TEST(ReplaceAllTest, CutAtTheBoundNeverLeavesALoneHighSurrogate) {
  // The replacement alone is one unit too long; the cut would fall between
  // the halves of its last pair.
  const std::u16string replacement = Pairs(32768, u"y");
  const std::u16string result = ReplaceAll(u"ab", u"a", replacement);
  ASSERT_EQ(result.size(), kMaxComposedLength - 1);
  EXPECT_EQ(result.front(), u'y');
  EXPECT_EQ(result.back(), kLow);
}

TEST(ReplaceAllTest, OverlongInputIsCutCleanly) {
  const std::u16string text = Pairs(40000, u"x");
  const std::u16string result = ReplaceAll(text, u"x", u"z");
  ASSERT_EQ(result.size(), kMaxComposedLength - 1);
  EXPECT_EQ(result.front(), u'z');
  EXPECT_EQ(result.back(), kLow);
}

TEST(ReplaceAllTest, TextEndingInAPairIsNotCutBelowTheBound) {
  const std::u16string text = Pairs(kMaxComposedLength / 2 - 1) + u"q";
  const std::u16string result = ReplaceAll(text, u"q", u"rr");
  ASSERT_EQ(result.size(), kMaxComposedLength);
  EXPECT_EQ(result.substr(result.size() - 3), std::u16string({kLow, u'r', u'r'}));
}

}  // namespace
}  // namespace stampix
