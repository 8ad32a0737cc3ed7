/*
 * Checks how long a composed caption stays the same, judged from its template and the current time
 * alone. The finest clock token in the template sets the step, and the expected wait runs to the
 * next boundary of that step, or is absent when no clock token occurs.
 */
#include "core/composer/next_change.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace stampix {
namespace {

struct Case {
  // Becomes the last part of the test's name, so it has to be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  std::u16string_view templ;
  int hour, minute, second, millisecond;
  std::optional<long long> untilChange;  // ms; nullopt: never
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class UntilCaptionChangeTable : public ::testing::TestWithParam<Case> {};

TEST_P(UntilCaptionChangeTable, NextInstantTheCaptionCanDiffer) {
  const Case& c = GetParam();
  LocalDateTime now;
  now.hour = c.hour;
  now.minute = c.minute;
  now.second = c.second;
  now.millisecond = c.millisecond;
  const auto until = UntilCaptionChange(c.templ, now);
  // Stops the test on a mismatch, so the dereference of c.untilChange below cannot meet an empty
  // optional.
  ASSERT_EQ(until.has_value(), c.untilChange.has_value());
  if (until) {
    EXPECT_EQ(until->count(), *c.untilChange);
  }
}

// The wait is never zero: exactly on a second it is the full 1000 ms. For minutes, 60000 - 7460
// gives 52540. Date tokens wait for the next whole hour, not for midnight: 3600000 - 307460 gives
// 3292540. At second 60 the minute is taken to last 61 seconds, so 500 ms remain instead of a
// negative wait.
INSTANTIATE_TEST_SUITE_P(
    Tokens, UntilCaptionChangeTable,
    ::testing::Values(Case{"SecondsNextSecond", u"$c - $tt", 21, 5, 7, 460, 540},
                      Case{"SecondsOnTheSecond", u"$c - $tt", 21, 5, 7, 0, 1000},
                      Case{"SecondsLastMillisecond", u"$tt", 21, 5, 7, 999, 1},
                      Case{"MinutesNextMinute", u"$c - $t", 21, 5, 7, 460, 52540},
                      Case{"MinutesAmPmTheSame", u"$t $t", 21, 5, 59, 999, 1},
                      Case{"HundredthsNextHundredth", u"$ms", 21, 5, 7, 463, 7},
                      Case{"HundredthsOnOne", u"$ms", 21, 5, 7, 460, 10},
                      Case{"FinestTokenWins", u"$d $t $tt", 21, 5, 7, 460, 540},
                      Case{"DateNextWholeHour", u"$c $dd", 21, 5, 7, 460, 3292540},
                      Case{"DateLastHourIsMidnight", u"$d", 23, 59, 59, 999, 1},
                      Case{"EveryDateToken", u"$dsy", 0, 0, 0, 0, 3600000},
                      Case{"LeapSecondEndsItsMinute", u"$t", 23, 59, 60, 500, 500},
                      Case{"CaptionOnlyNever", u"$c", 21, 5, 7, 460, std::nullopt},
                      Case{"DirectoryNever", u"$p - $c", 21, 5, 7, 460, std::nullopt},
                      Case{"PlainTextNever", u"Stamp", 21, 5, 7, 460, std::nullopt},
                      Case{"EmptyNever", u"", 21, 5, 7, 460, std::nullopt},
                      Case{"CaseMattersNoToken", u"$T $TT $MS", 21, 5, 7, 460, std::nullopt}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// $ttt must count as $tt with a letter after it; read as $t it would give kMinute and the seconds
// would go stale. $$c holds just the caption token, so no clock is needed.
TEST(CaptionClockOfTest, TokenThatBeginsWithAShorterOneCountsAsItself) {
  EXPECT_EQ(CaptionClockOf(u"$tt"), CaptionClock::kSecond);
  EXPECT_EQ(CaptionClockOf(u"$ttt"), CaptionClock::kSecond);
  EXPECT_EQ(CaptionClockOf(u"$t"), CaptionClock::kMinute);
  EXPECT_EQ(CaptionClockOf(u"$dsm"), CaptionClock::kDay);
  EXPECT_EQ(CaptionClockOf(u"$$c $p"), CaptionClock::kNone);
}

}  // namespace
}  // namespace stampix
