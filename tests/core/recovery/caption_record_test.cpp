/*
 * Checks that a caption record comes back unchanged from its bytes and that the parser refuses
 * bytes it cannot take as one whole record. The layout is an 8-byte magic ending in the version,
 * the AM/PM flag, template, directory, rules and windows, with little-endian 32-bit counts and
 * lengths. Lengths of texts count UTF-16 units, those of native titles count bytes. Several tests
 * patch bytes at fixed offsets, so a change of layout has to move those offsets too.
 */
#include "core/recovery/caption_record.h"

#include <gtest/gtest.h>

#include <iterator>

namespace stampix {
namespace {

CaptionRecord Sample() {
  return {.inputs = {.templateText = u"$c - $tt",
                     .rules = {u" - Microsoft Internet Explorer", u"a>>>b", u""},
                     .ampm = true,
                     .directory = u"/home/u"},
          .windows = {{0x1234, 0xABCDEF0123456789ULL, u"Report - Editor", "raw\0title\xff"}}};
}

// Compares whole records, so a field that is not serialised shows up as soon as a case gives it a
// value other than its default.
TEST(CaptionRecordTest, RoundTripKeepsEveryUnit) {
  struct Case {
    const char* name;
    CaptionRecord record;
  };
  CaptionRecord odd = Sample();
  constexpr char16_t kOddCaption[] = u"lone \xD800 high, \xDC00 low, nul \0 end";
  // The explicit length carries the text past its embedded NUL; the 1 taken off is the literal's
  // terminator. Lone surrogates must survive, so the text cannot pass through a conversion that
  // replaces them.
  odd.windows[0].ownCaption = std::u16string(kOddCaption, std::size(kOddCaption) - 1);
  odd.inputs.templateText = u"\x65E5\x672C $c";
  CaptionRecord several = Sample();
  several.windows.push_back({1, 1, u"B", ""});
  // The largest 32-bit handle and 64-bit identity, with a native title of 300000 bytes, more than
  // a 16-bit length could express.
  several.windows.push_back(
      {0xFFFFFFFF, ~0ULL, std::u16string(40000, u'x'), std::string(300000, '\0')});
  CaptionRecord manyRules = Sample();
  // Exactly at the limit, which still has to parse; one rule more is refused in RejectsJunk.
  manyRules.inputs.rules.assign(kMaxRecordedRules, u"r");
  const Case cases[] = {{"empty", CaptionRecord{}},
                        {"sample", Sample()},
                        {"odd units", odd},
                        {"several windows", several},
                        {"most rules", manyRules}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<CaptionRecord> back = ParseCaptionRecord(SerializeCaptionRecord(c.record));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c.record);
  }
}

TEST(CaptionRecordTest, EveryCutRecordIsRejected) {
  const std::string bytes = SerializeCaptionRecord(Sample());
  // Tries each proper prefix, from no bytes up to all but the last, so a cut inside a length, a
  // text or a count is covered.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_FALSE(ParseCaptionRecord(std::string_view(bytes).substr(0, length)))
        << "length " << length;
  }
}

TEST(CaptionRecordTest, RejectsJunk) {
  const std::string good = SerializeCaptionRecord(Sample());
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string badFlag = good;
  // Offset 8 is the flag, right after the 8 bytes of magic.
  badFlag[8] = 2;
  std::string tooManyRules = SerializeCaptionRecord(CaptionRecord{});
  // Empty record: magic, flag, two empty texts, then the rule count; 256.
  static_assert(kMaxRecordedRules + 1 == 0x100);
  // The rule count starts at 8 + 1 + 4 + 4 = 17. Setting its second byte, at 18, to 1 makes the
  // count 256 and leaves the other three bytes zero.
  tooManyRules[8 + 1 + 4 + 4 + 1] = 1;
  std::string hugeLength = good;
  // Bytes 9 to 12 hold the template's length. All ones claims 4294967295 units, far more than the
  // record has left.
  hugeLength[9] = hugeLength[10] = hugeLength[11] = hugeLength[12] = '\xFF';
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {{"bad magic", badMagic},
                        {"flag not 0 or 1", badFlag},
                        {"trailing byte", good + "x"},
                        {"more rules than the composer takes", tooManyRules},
                        {"text longer than the record", hugeLength},
                        {"text", "Report - Editor"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseCaptionRecord(c.bytes).has_value());
  }
}

// A run of an earlier release left its record: it is read as it was meant,
// without native titles.
TEST(CaptionRecordTest, FirstVersionIsStillRead) {
  // Magic, AM/PM, template "$c", directory "/", no rules, one window
  // 0x1234 of identity 7 whose own caption is "A".
  const std::string version1(
      "STPXCAP\x01"
      "\x01"
      "\x02\0\0\0$\0c\0"
      "\x01\0\0\0/\0"
      "\0\0\0\0"
      "\x01\0\0\0"
      "\x34\x12\0\0"
      "\x07\0\0\0\0\0\0\0"
      "\x01\0\0\0A\0",
      8 + 1 + 8 + 6 + 4 + 4 + 4 + 8 + 6);
  // All 49 bytes get here only because the string was built with an explicit length; the literal
  // is full of NULs. The sum in that length has one term per field, such as 8 for the template: 4
  // of length and two units of 2 bytes.
  const std::optional<CaptionRecord> record = ParseCaptionRecord(version1);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(*record,
            (CaptionRecord{
                .inputs = {.templateText = u"$c", .rules = {}, .ampm = true, .directory = u"/"},
                .windows = {{0x1234, 7, u"A", ""}}}));
  // Cut or padded, it is junk as any other.
  EXPECT_FALSE(ParseCaptionRecord(version1.substr(0, version1.size() - 1)));
  EXPECT_FALSE(ParseCaptionRecord(version1 + '\0'));
  // The current version always carries the native title's length.
  std::string asCurrent = version1;
  // The last byte of the magic is the version. Changing only this byte makes the parser expect a
  // native title after the own caption.
  asCurrent[7] = '\x02';
  EXPECT_FALSE(ParseCaptionRecord(asCurrent));
  // Four zero bytes are a native title length of 0, which completes the record.
  EXPECT_TRUE(ParseCaptionRecord(asCurrent + std::string(4, '\0')));
}

// Relies on the native title being the very last field. Raising its length from 3 to 4 claims one
// byte more than the record has.
TEST(CaptionRecordTest, NativeTitleLongerThanTheRecordIsRejected) {
  CaptionRecord record = Sample();
  record.windows[0].nativeTitle = "abc";
  std::string bytes = SerializeCaptionRecord(record);
  // The native title's length sits just before its three bytes.
  bytes[bytes.size() - 4 - 3] = '\x04';
  EXPECT_FALSE(ParseCaptionRecord(bytes));
}

}  // namespace
}  // namespace stampix
