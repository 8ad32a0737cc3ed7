/*
 * Checks how raw window title properties become UTF-16 text, and which text may be written back as
 * Latin-1. Each decode call gets the property's encoding, its format, its bytes and a converter
 * for compound text, so a fake or recording converter can take Xlib's place and no X server is
 * needed.
 */
#include "platform/xcb/title_decoding.h"

#include <gtest/gtest.h>

#include <string>

namespace stampix {
namespace {

struct DecodingCase {
  const char* name;
  TitleEncoding encoding;
  std::uint8_t format;
  std::string bytes;
  std::u16string expected;
};

// Stands in for Xlib: knows one Cyrillic compound text.
std::optional<std::string> FakeCompound(std::string_view bytes) {
  // The answer is UTF-8, so the decoder still has to turn it into UTF-16 before the comparison.
  if (bytes == "\x1b-L\xbf\xe0\xd8\xd2\xd5\xe2") {
    return std::string("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82");
  }
  // Stands for a refused conversion, for which the table expects empty text, not the raw bytes.
  return std::nullopt;
}

TEST(TitleDecodingTest, DecodesEachPropertyType) {
  // The explicit length 7 keeps the bytes after the NUL; a plain literal would end at "one" and
  // prove nothing. "\xdf" and "e" are separate literals because a hex escape would take the e as
  // another digit.
  const DecodingCase cases[] = {
      {"utf8 ascii", TitleEncoding::kUtf8String, 8, "xterm", u"xterm"},
      {"utf8 non-latin", TitleEncoding::kUtf8String, 8, "\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80",
       u"日本 😀"},
      {"utf8 malformed byte", TitleEncoding::kUtf8String, 8, "a\xffz", u"a\uFFFDz"},
      {"utf8 stops at nul", TitleEncoding::kUtf8String, 8, std::string("one\0two", 7), u"one"},
      {"string is latin-1", TitleEncoding::kLatin1String, 8,
       "Gr\xfc\xdf"
       "e \xa9",
       u"Grüße ©"},
      {"string high controls kept", TitleEncoding::kLatin1String, 8, "\x85x", u"\u0085x"},
      {"compound plain latin-1", TitleEncoding::kCompoundText, 8, "Caf\xe9\tbar", u"Café\tbar"},
      {"compound with escapes", TitleEncoding::kCompoundText, 8, "\x1b-L\xbf\xe0\xd8\xd2\xd5\xe2",
       u"Привет"},
      {"compound the converter refuses", TitleEncoding::kCompoundText, 8, "\x1b$)B\xc6\xfc", u""},
      {"empty", TitleEncoding::kUtf8String, 8, "", u""},
      {"format 32 is no text", TitleEncoding::kUtf8String, 32, "abcd", u""},
      {"format 16 is no text", TitleEncoding::kLatin1String, 16, "ab", u""},
      {"other type is no text", TitleEncoding::kOther, 8, "abc", u""},
  };
  for (const DecodingCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeTitleProperty(c.encoding, c.format, c.bytes, FakeCompound), c.expected);
  }
}

TEST(TitleDecodingTest, CompoundTextNeedsConverterOnlyForEscapes) {
  // With no converter to call, \xe9 still decodes as é, while text with an escape comes out empty.
  const CompoundTextToUtf8 none;
  EXPECT_EQ(DecodeTitleProperty(TitleEncoding::kCompoundText, 8, "plain \xe9", none), u"plain é");
  EXPECT_EQ(DecodeTitleProperty(TitleEncoding::kCompoundText, 8, "\x1b-L\xbf", none), u"");
}

TEST(TitleDecodingTest, ConverterSeesOnlyTheFirstText) {
  std::string seen;
  const CompoundTextToUtf8 recorder = [&](std::string_view bytes) {
    seen = bytes;
    return std::optional<std::string>("x");
  };
  // Length 11 is four bytes of first text, the NUL and "second"; the recorder must get just those
  // four.
  const std::string list("\x1b-L\xbf\0second", 11);
  EXPECT_EQ(DecodeTitleProperty(TitleEncoding::kCompoundText, 8, list, recorder), u"x");
  EXPECT_EQ(seen, "\x1b-L\xbf");
}

// STRING is Latin-1 graphic characters plus tab and newline (ICCCM); any
// other character sends WM_NAME out as COMPOUND_TEXT.
TEST(TitleDecodingTest, Latin1StringHoldsOnlyWhatIcccmAllows) {
  struct FitCase {
    const char* name;
    std::u16string text;
    bool fits;
  };
  // Writing is stricter than reading: U+0085 is refused here, though byte \x85 decodes above.
  const FitCase cases[] = {
      {"ascii", u"Report - 12:00", true},
      {"latin-1 right half", u"Caf\u00e9 \u00ff", true},
      {"tab and newline", u"a\tb\nc", true},
      {"other control", u"a\u0001", false},
      {"C1 control", u"a\u0085", false},
      {"beyond latin-1", u"\u20ac", false},
      {"empty", u"", true},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitsLatin1String(c.text), c.fits);
  }
  EXPECT_EQ(ToLatin1String(u"Caf\u00e9"), "Caf\xe9");
  EXPECT_EQ(DecodeTitleProperty(TitleEncoding::kLatin1String, 8, ToLatin1String(u"\u00e9\u00ff"),
                                nullptr),
            u"\u00e9\u00ff");
}

}  // namespace
}  // namespace stampix
