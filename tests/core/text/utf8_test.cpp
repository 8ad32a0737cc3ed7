/*
 * Pins the conversion in both directions: valid text survives a round trip, and broken input in
 * either encoding turns into U+FFFD.
 */
#include "core/text/utf8.h"

#include <gtest/gtest.h>

namespace stampix {
namespace {

TEST(Utf8, RoundTripsEveryPlane) {
  const std::u16string text = u"Report – 報告書 Ωmega 🙂 é";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
  EXPECT_EQ(Utf16ToUtf8(u"🙂"), "\xF0\x9F\x99\x82");
}

TEST(Utf8, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u16string expected;
  };
  // Each broken sequence yields a single U+FFFD, however many bytes it spans: ED A0 80 gives one,
  // not three.
  const Case cases[] = {
      {"a\x80z", u"a\uFFFDz"},          // stray continuation byte
      {"\xC0\xAF", u"\uFFFD"},          // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD"},      // encoded surrogate
      {"ab\xE2\x82", u"ab\uFFFD"},      // truncated at the end
      {"\xF4\x90\x80\x80", u"\uFFFD"},  // above U+10FFFF
      {"\xFF", u"\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.expected);
  }
}

TEST(Utf8, LoneSurrogatesAreReplacedOnTheWayOut) {
  // EF BF BD is U+FFFD in UTF-8.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD83D')), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'x', u'\xDC00'}), "x\xEF\xBF\xBD");
}

}  // namespace
}  // namespace stampix
