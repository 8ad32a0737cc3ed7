/*
 * Checks that a pattern built from the stamp inputs and a window's own caption accepts the
 * captions the composer can make from them and refuses others. The accepting test composes real
 * captions with a fake clock over many inputs, locales and times and matches each one. The
 * rejecting test offers near misses to three templates. The pattern is given no time, so one
 * instance has to fit all readings of the clock. Composer and pattern must get the same inputs and
 * locale, or the comparison means nothing.
 */
#include "core/recovery/stamp_pattern.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/composer/caption_composer.h"
#include "core/composer/replace_all.h"
#include "platform/sim/fixed_surroundings.h"

namespace stampix {
namespace {

using namespace std::string_literals;

// A locale unlike the English one: longer separators and designators, month
// names where one is a prefix of another.
LocaleTexts OddLocale() {
  LocaleTexts texts = EnglishLocaleTexts();
  texts.timeSeparator = u"h";
  texts.dateSeparator = u". ";
  texts.amDesignator = u"vorm.";
  // With an empty designator the pattern has to accept that nothing stands in its place.
  texts.pmDesignator = u"";
  // A matcher that settles on the first name that fits would take Jun out of Juni and then stumble
  // over the i.
  texts.monthNames[5] = u"Jun";
  texts.monthNames[6] = u"Juni";
  texts.monthAbbreviations[2] = u"M\x00E4r";
  texts.weekdayNames[0] = u"";
  return texts;
}

// Gives 72 readings: twelve months by six hours. The hours sit around midnight and noon, where the
// 12-hour clock turns over. The formulas spread the other fields: days run from 5 to 31, so both
// one and two digits occur, and weekdays cover 0 to 6, with 0 in month 7.
std::vector<LocalDateTime> Readings() {
  std::vector<LocalDateTime> readings;
  const int hours[] = {0, 1, 11, 12, 13, 23};
  for (int month = 1; month <= 12; ++month) {
    for (int hour : hours) {
      readings.push_back({.year = 1999 + month,
                          .month = month,
                          .day = month * 5 % 31 + 1,
                          .weekday = month % 7,
                          .hour = hour,
                          .minute = month * 4,
                          .second = 59 - month,
                          .millisecond = month * 83});
    }
  }
  return readings;
}

struct Inputs {
  const char* name;
  StampInputs inputs;
  std::u16string ownCaption;
};

// Inputs chosen so that inserted text can look like a token. For $pc with the directory /srv/x$,
// putting in the directory gives /srv/x$c, which now ends in a caption token. Others put tokens in
// the own caption, a NUL in the template or in a replacement, or leave the template empty.
std::vector<Inputs> InputCases() {
  const std::vector<std::u16string> ieRule = {u" - Microsoft Internet Explorer"};
  return {
      {"default",
       {u"$c - $tt", ieRule, false, u"/home/u"},
       u"Start page - Microsoft Internet Explorer"},
      {"every token",
       {u"$tt|$t|$ms|$dd|$di|$dn|$dm|$dsm|$dsy|$ds|$dy|$d|$p|$c", {}, true, u"C:\\Price$calc"},
       u"Report"},
      {"tokens in the caption", {u"[$c] $t", {}, true, u"/"}, u"Price $t $c $p \xD800"},
      {"dollars around tokens", {u"$$tt$ttt$d$c$", {u"a>>>b>>>c"}, false, u"/tmp$"}, u"banana"},
      {"directory ends the caption token", {u"$pc $c", {}, false, u"/srv/x$"}, u"own"},
      {"no token at all", {u"fixed", {}, false, u"/"}, u"Editor"},
      {"NUL in the template", {u"$tt$c\0 - $c"s, {}, false, u"/"}, u"Editor"},
      {"rule that puts in a NUL", {u"$c - $t", {u"d>>>\0"s}, false, u"/"}, u"Editor"},
      {"empty template", {u"", {}, false, u"/"}, u"Editor"},
  };
}

TEST(StampPatternTest, RecognisesEveryCompositionWhateverTheClock) {
  const LocaleTexts locales[] = {EnglishLocaleTexts(), OddLocale()};
  for (const Inputs& c : InputCases()) {
    for (const LocaleTexts& locale : locales) {
      for (bool ampm : {false, true}) {
        StampInputs inputs = c.inputs;
        // Overrides the value from the table, so each input runs with the designator off and on.
        inputs.ampm = ampm;
        // Built once, before any reading is set, and then used for all 72.
        const StampPattern pattern(inputs, c.ownCaption, locale);
        FixedSurroundings clock;
        // The composer takes its month names, separators and designators from here, so this has to
        // be the locale the pattern was built with.
        clock.MutableLocale() = locale;
        clock.SetCurrentDirectory(inputs.directory);
        for (const LocalDateTime& now : Readings()) {
          clock.SetNow(now);
          const std::u16string composed = ComposeCaption({.templateText = inputs.templateText,
                                                          .baseCaption = c.ownCaption,
                                                          .rules = &inputs.rules,
                                                          .ampm = ampm},
                                                         clock);
          SCOPED_TRACE(testing::Message() << c.name << ", ampm " << ampm << ", hour " << now.hour
                                          << ", month " << now.month);
          // The second check differs from this one only for compositions with a NUL. Without one,
          // find returns npos and substr keeps the whole text.
          EXPECT_TRUE(pattern.Matches(composed));
          // What a window shows of it: up to the first NUL.
          EXPECT_TRUE(pattern.Matches(composed.substr(0, composed.find(u'\0'))));
        }
      }
    }
  }
}

TEST(StampPatternTest, RejectsWhatTheTemplateCouldNotHaveGiven) {
  const StampInputs plain{u"$c - $tt", {}, false, u"/"};
  const StampInputs twelveHour{u"$c - $tt", {}, true, u"/"};
  const StampInputs dated{u"$c ($dd, $di)", {}, false, u"/"};
  struct Case {
    const char* name;
    // A reference, so the inputs declared above have to outlive the table.
    const StampInputs& inputs;
    std::u16string caption;
  };
  // Each row breaks one thing. The whole caption has to fit, so saved after the time is refused;
  // hours need two digits and years four, while a day may have one or two, which is why 5 passes
  // below and 105 does not.
  const Case cases[] = {
      {"the own caption", plain, u"Report"},
      {"set by the program", plain, u"Report - draft"},
      {"another own caption", plain, u"Summary - 21:05:07"},
      {"one hour digit", plain, u"Report - 1:05:07"},
      {"no seconds", plain, u"Report - 21:05"},
      {"text after the stamp", plain, u"Report - 21:05:07 saved"},
      {"designator while off", plain, u"Report - 09:05:07 PM"},
      {"no designator while on", twelveHour, u"Report - 09:05:07"},
      {"unknown designator", twelveHour, u"Report - 09:05:07 XM"},
      {"digits that are not ASCII", plain, u"Report - \xFF12\xFF11:05:07"},
      {"unknown month", dated, u"Report (5 Mai, 2004, Friday)"},
      {"two-digit year", dated, u"Report (5 Mar, 04, Friday)"},
      {"three-digit day", dated, u"Report (105 Mar, 2004, Friday)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows use Report as the own caption, so the Summary row fails on its caption part
    // although its time is well formed.
    EXPECT_FALSE(StampPattern(c.inputs, u"Report", EnglishLocaleTexts()).Matches(c.caption));
  }
  // The same patterns do take a real stamp, so the rejections above are not
  // a pattern that rejects everything.
  EXPECT_TRUE(StampPattern(plain, u"Report", EnglishLocaleTexts()).Matches(u"Report - 21:05:07"));
  EXPECT_TRUE(
      StampPattern(twelveHour, u"Report", EnglishLocaleTexts()).Matches(u"Report - 09:05:07 PM"));
  EXPECT_TRUE(StampPattern(dated, u"Report", EnglishLocaleTexts())
                  .Matches(u"Report (5 Mar, 2004, Friday)"));
}

// Five copies of an own caption at the limit are far beyond what may be composed. The caption
// offered is itself 11 units over the limit, the length of the dash, its spaces and the time.
TEST(StampPatternTest, StampLongerThanTheComposerAllowsIsNotRecognised) {
  const std::u16string own(kMaxComposedLength, u'x');
  const StampInputs inputs{u"$c$c$c$c$c - $tt", {}, false, u"/"};
  EXPECT_FALSE(StampPattern(inputs, own, EnglishLocaleTexts()).Matches(own + u" - 21:05:07"));
}

}  // namespace
}  // namespace stampix
