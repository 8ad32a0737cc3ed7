/*
 * Checks how a template, a caption and optional cleaning rules become one composed caption, with
 * time, locale and directory coming from a replaceable Surroundings. The Compose helper runs on a
 * FixedSurroundings, which unless changed gives Friday, 5 March 2004, 21:05:07.46 and the
 * directory C:\Tools; a test that needs another moment sets it before composing. Beyond the token
 * tables, the cases hold the composer to one clock reading per caption, to leaving inserted text
 * alone, and to a length bound that keeps surrogate pairs whole.
 */
#include "core/composer/caption_composer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/composer/replace_all.h"
#include "platform/sim/fixed_surroundings.h"

namespace stampix {
namespace {

// Cuts each UTF-16 unit down to a char, so it suits ASCII text alone. The results serve as labels
// in traces and failure messages, not in comparisons.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// The trailing parameters have defaults so that a test names just the parts it is about. Null
// rules leave the caption uncleaned.
std::u16string Compose(FixedSurroundings& clock, std::u16string_view templateText,
                       std::u16string_view caption = u"Report - Editor", bool ampm = false,
                       const std::vector<std::u16string>* rules = nullptr) {
  return ComposeCaption({templateText, caption, rules, ampm}, clock);
}

struct TemplateCase {
  std::u16string templateText;
  bool ampm;
  std::u16string expected;
};

// Names each case by its template, not by its bytes.
void PrintTo(const TemplateCase& c, std::ostream* out) {
  *out << '"' << Narrow(c.templateText) << '"' << (c.ampm ? " ampm" : "");
}

class TokenTableTest : public testing::TestWithParam<TemplateCase> {};

TEST_P(TokenTableTest, ComposesTheExampleDay) {
  FixedSurroundings clock;
  EXPECT_EQ(Compose(clock, GetParam().templateText, u"Report - Editor", GetParam().ampm),
            GetParam().expected);
}

// Where one token begins another, the longer one wins: $dsmx is $dsm and an x, giving 03x, not $ds
// or $d with letters left over. Likewise $ttt is $tt and a t, and in $$tt the first $ stays as
// text. $T, $C and $D are left as they are because case counts. $dn pads the day to 05, while $dd
// writes a bare 5.
INSTANTIATE_TEST_SUITE_P(
    Tokens, TokenTableTest,
    testing::Values(
        TemplateCase{u"$tt", false, u"21:05:07"}, TemplateCase{u"$tt", true, u"09:05:07 PM"},
        TemplateCase{u"$t", false, u"21:05"}, TemplateCase{u"$t", true, u"09:05 PM"},
        TemplateCase{u"$ms", false, u"46"}, TemplateCase{u"$dd", false, u"5 Mar, 2004"},
        TemplateCase{u"$di", false, u"Friday"}, TemplateCase{u"$dn", false, u"05"},
        TemplateCase{u"$dm", false, u"March"}, TemplateCase{u"$dsm", false, u"03"},
        TemplateCase{u"$dsy", false, u"04"}, TemplateCase{u"$ds", false, u"Fri"},
        TemplateCase{u"$dy", false, u"2004"}, TemplateCase{u"$d", false, u"05/03/04"},
        TemplateCase{u"$p", false, u"C:\\Tools"}, TemplateCase{u"$c", false, u"Report - Editor"},
        // The option touches only the two time tokens.
        TemplateCase{u"$ms $dd $d", true, u"46 5 Mar, 2004 05/03/04"},
        TemplateCase{u"$c - $tt", false, u"Report - Editor - 21:05:07"},
        TemplateCase{u"$c - $tt", true, u"Report - Editor - 09:05:07 PM"},
        TemplateCase{u"$$tt", false, u"$21:05:07"}, TemplateCase{u"$ttt", false, u"21:05:07t"},
        TemplateCase{u"$dsmx$dsyx$dsx$dx", false, u"03x04xFrix05/03/04x"},
        TemplateCase{u"$T $C $D", false, u"$T $C $D"}, TemplateCase{u"", false, u""},
        TemplateCase{u"no tokens", true, u"no tokens"},
        TemplateCase{u"$c|$c", false, u"Report - Editor|Report - Editor"}));

// A plain remainder by 12 would print 00 for both midnight and noon; the rows demand 12 AM and 12
// PM. Hour 13 becomes 01, still two digits, and with the option off hour 0 stays 00.
TEST(CaptionComposerTest, TwelveHourClockNamesMidnightAndNoonTwelve) {
  struct Case {
    int hour;
    int minute;
    bool ampm;
    std::u16string expected;
  };
  const Case cases[] = {
      {0, 30, true, u"12:30 AM"}, {0, 30, false, u"00:30"},   {11, 59, true, u"11:59 AM"},
      {12, 0, true, u"12:00 PM"}, {13, 1, true, u"01:01 PM"}, {23, 59, false, u"23:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.expected));
    FixedSurroundings clock;
    LocalDateTime now;
    now.hour = c.hour;
    now.minute = c.minute;
    clock.SetNow(now);
    EXPECT_EQ(Compose(clock, u"$t", u"", c.ampm), c.expected);
  }
}

// The last digit of the milliseconds is dropped: 995 gives 99, 70 gives 07 and 5 gives 00.
// Rounding would turn 999 into 100, which does not fit two digits.
TEST(CaptionComposerTest, HundredthsAreTheReadingsMillisecondsTruncated) {
  struct Case {
    int second;
    int millisecond;
    std::u16string expected;
  };
  // Never ahead of the seconds: the last milliseconds of a second still
  // belong to it.
  const Case cases[] = {
      {7, 460, u"07.46"}, {7, 999, u"07.99"}, {7, 995, u"07.99"},  {7, 5, u"07.00"},
      {7, 70, u"07.07"},  {0, 0, u"00.00"},   {59, 990, u"59.99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.expected));
    FixedSurroundings clock;
    LocalDateTime now;
    now.second = c.second;
    now.millisecond = c.millisecond;
    clock.SetNow(now);
    // Hours and minutes with their separators take six characters, so substr(6) starts at the
    // seconds, as in 07.46.
    EXPECT_EQ(Compose(clock, u"$tt.$ms").substr(6), c.expected);
  }
}

TEST(CaptionComposerTest, UsesTheLocaleTexts) {
  FixedSurroundings clock;
  LocaleTexts& locale = clock.MutableLocale();
  // Characters: a one-character literal assigned here trips GCC 12's false
  // -Wrestrict at -O3 (https://gcc.gnu.org/bugzilla/show_bug.cgi?id=105329).
  locale.timeSeparator = u'.';
  locale.dateSeparator = u'-';
  locale.pmDesignator = u"nachm.";
  // Both arrays count from zero, months from January and weekdays from Sunday, so [2] is March and
  // [5] is Friday, matching the fixed date. The spaces and the comma of $dd are not locale texts
  // and stay.
  locale.monthAbbreviations[2] = u"Mrz";
  locale.weekdayNames[5] = u"Freitag";
  EXPECT_EQ(Compose(clock, u"$tt $d $dd $di", u"", true),
            u"09.05.07 nachm. 05-03-04 5 Mrz, 2004 Freitag");
}

// A $c inside the directory comes out as $C, which is no token, so the caption is not put into the
// path: C:\$c$c under "$p|$c" gives C:\$C$C before the bar and the real caption after it. $t and
// $d in a directory stay exactly as they are.
TEST(CaptionComposerTest, DirectoryTokensStayInThePath) {
  struct Case {
    std::u16string directory;
    std::u16string templateText;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"C:\\Price$calc", u"$p", u"C:\\Price$Calc"},
      {u"C:\\$c$c", u"$p|$c", u"C:\\$C$C|Report - Editor"},
      {u"/home/$t/$d", u"$p", u"/home/$t/$d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.directory));
    FixedSurroundings clock;
    clock.SetCurrentDirectory(c.directory);
    EXPECT_EQ(Compose(clock, c.templateText), c.expected);
  }
}

// The caption's own $p and $ms survive even when the template has a $p to fill, so the caption's
// text must not pass through any token replacement after it is inserted.
TEST(CaptionComposerTest, CaptionIsNeverTakenForTokens) {
  FixedSurroundings clock;
  EXPECT_EQ(Compose(clock, u"$c", u"Price $t"), u"Price $t");
  EXPECT_EQ(Compose(clock, u"$c - $p", u"$c$p$ms"), u"$c$p$ms - C:\\Tools");
}

// A rule without >>> deletes its text; one with >>> puts the right side in place of the left.
// Rules run in order, each on the result of the one before: ab becomes x, then x becomes y.
TEST(CaptionComposerTest, CleansTheCaptionWithTheRules) {
  FixedSurroundings clock;
  const std::vector<std::u16string> rules = {u" - Microsoft Internet Explorer"};
  EXPECT_EQ(Compose(clock, u"$c - $tt", u"Start page - Microsoft Internet Explorer", false, &rules),
            u"Start page - 21:05:07");
  const std::vector<std::u16string> chained = {u"ab>>>x", u"x>>>y"};
  EXPECT_EQ(Compose(clock, u"[$c]", u"ab", false, &chained), u"[y]");
}

// An empty caption still leaves the template's own text, here the leading " - ". An empty rule
// list acts like a null one.
TEST(CaptionComposerTest, EmptyInputsCompose) {
  FixedSurroundings clock;
  const std::vector<std::u16string> none;
  EXPECT_EQ(Compose(clock, u"$c - $tt", u"", false, &none), u" - 21:05:07");
  EXPECT_EQ(Compose(clock, u"$c", u"Report - Editor", false, &none), u"Report - Editor");
  EXPECT_EQ(Compose(clock, u"", u"Report - Editor", false, &none), u"");
}

// Fourteen tokens in one template still cost one reading, and a template without clock tokens
// costs none. $T, $C and $D cost none either, so text that merely looks like a token does not
// touch the clock.
TEST(CaptionComposerTest, ReadsTheClockOnceWhenAnyClockTokenIsPresent) {
  struct Case {
    std::u16string templateText;
    int readings;
  };
  const Case cases[] = {
      {u"$tt$t$ms$dd$di$dn$dm$dsm$dsy$ds$dy$d$p$c", 1},
      {u"$c - $tt", 1},
      {u"$tt $tt $tt", 1},
      {u"$dd$d", 1},
      {u"$dsy", 1},
      {u"$ms", 1},
      {u"$p$c", 0},
      {u"$T $C $D", 0},
      {u"no tokens", 0},
      {u"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.templateText));
    FixedSurroundings clock;
    Compose(clock, c.templateText);
    EXPECT_EQ(clock.readings(), c.readings);
  }
}

// A clock that moves on by one second with every reading, starting at the
// last millisecond of a year.
class TickingClock final : public Surroundings {
 public:
  LocalDateTime Now() override {
    LocalDateTime now{.year = 2004,
                      .month = 12,
                      .day = 31,
                      .weekday = 5,
                      .hour = 23,
                      .minute = 59,
                      .second = 59,
                      .millisecond = 999};
    // The second call finds count_ at 1 and leaves it at 2, so its second is 0; the third call
    // gives second 1, and so on.
    if (count_++ > 0) {
      now = {.year = 2005, .month = 1, .day = 1, .weekday = 6, .hour = 0, .minute = 0};
      now.second = count_ - 2;
    }
    return now;
  }
  const LocaleTexts& Locale() override { return base_.Locale(); }
  std::u16string CurrentDirectory() override { return base_.CurrentDirectory(); }

 private:
  FixedSurroundings base_;
  int count_ = 0;
};

// The second composition doubles as a count: it shows second 00 because the first used up exactly
// one reading. One reading more and it would show 00:00:01.
TEST(CaptionComposerTest, EveryTokenComesFromOneReading) {
  TickingClock clock;
  // Across midnight and the new year: the date and the time agree.
  EXPECT_EQ(ComposeCaption({u"$d $tt.$ms|$dd|$di|$dy|$t", u"", nullptr, false}, clock),
            u"31/12/04 23:59:59.99|31 Dec, 2004|Friday|2004|23:59");
  // The next composition takes the next reading.
  EXPECT_EQ(ComposeCaption({u"$d $tt", u"", nullptr, false}, clock), u"01/01/05 00:00:00");
}

// Each rule doubles the text, so 16 of them reach 65536 units and all 100 would ask for 2 to the
// power of 100. The rules past the bound must neither lengthen the text nor fail.
TEST(CaptionComposerTest, GrowingRulesStopAtTheBound) {
  FixedSurroundings clock;
  const std::vector<std::u16string> rules(100, u"a>>>aa");
  const std::u16string result = Compose(clock, u"$c", u"a", false, &rules);
  EXPECT_EQ(result.size(), kMaxComposedLength);
  EXPECT_EQ(result.find_first_not_of(u'a'), std::u16string::npos);
}

// Uncut, the result would have 240000 units. The bound is no multiple of six: 65536 leaves a
// remainder of 4, so the last "Report" is cut to "Repo".
TEST(CaptionComposerTest, ManyCaptionTokensStopAtTheBound) {
  FixedSurroundings clock;
  std::u16string templateText;
  for (int i = 0; i < 40000; ++i) templateText += u"$c";
  const std::u16string result = Compose(clock, templateText, u"Report");
  ASSERT_EQ(result.size(), kMaxComposedLength);
  EXPECT_EQ(result.substr(0, 12), u"ReportReport");
  EXPECT_EQ(result.substr(result.size() - 4), u"Repo");
}

// The leading x puts each pair at an odd offset, so a cut at the even bound would fall between two
// halves. The whole pair goes instead, leaving one unit less than the bound and a low surrogate,
// 0xDE00, at the end.
TEST(CaptionComposerTest, LongCaptionCutAtTheBoundKeepsPairsWhole) {
  FixedSurroundings clock;
  std::u16string caption = u"x";
  for (int i = 0; i < 40000; ++i) caption += u"\U0001F600";
  const std::u16string result = Compose(clock, u"$c", caption);
  ASSERT_EQ(result.size(), kMaxComposedLength - 1);
  EXPECT_EQ(result.back(), char16_t{0xDE00});
}

}  // namespace
}  // namespace stampix
