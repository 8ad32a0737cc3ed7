/*
 * Checks what is read from the running Windows system: locale texts, the local time and the
 * current directory. Tests that need a changed directory or regional setting alter the real one
 * and put it back, so they must not run beside others that read the same state. The conversion
 * from a FILETIME to a wall reading is tested apart from the live clock, with fixed instants and
 * made-up time zones, so its results are the same on every machine.
 */
#include "platform/win32/win32_surroundings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/windows_api.h"

namespace stampix::win32 {
namespace {

TEST(Win32LocaleTexts, NamesAndSeparatorsOfKnownLocales) {
  const struct {
    const wchar_t* locale;
    std::u16string dateSeparator;
    std::u16string january;
    std::u16string december;
    std::u16string sunday;
    std::u16string monday;
    std::u16string saturday;
  } cases[] = {
      {L"en-US", u"/", u"January", u"December", u"Sunday", u"Monday", u"Saturday"},
      {L"de-DE", u".", u"Januar", u"Dezember", u"Sonntag", u"Montag", u"Samstag"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale, c.locale + wcslen(c.locale)));
    const LocaleTexts texts = ReadLocaleTexts(c.locale);
    EXPECT_EQ(texts.timeSeparator, u":");
    EXPECT_EQ(texts.dateSeparator, c.dateSeparator);
    EXPECT_EQ(texts.monthNames[0], c.january);
    EXPECT_EQ(texts.monthNames[11], c.december);
    // Sunday first, although the system counts from Monday.
    EXPECT_EQ(texts.weekdayNames[0], c.sunday);
    EXPECT_EQ(texts.weekdayNames[1], c.monday);
    EXPECT_EQ(texts.weekdayNames[6], c.saturday);
  }
}

TEST(Win32LocaleTexts, EnglishAbbreviationsAndDesignators) {
  const LocaleTexts texts = ReadLocaleTexts(L"en-US");
  EXPECT_EQ(texts.amDesignator, u"AM");
  EXPECT_EQ(texts.pmDesignator, u"PM");
  // Months and weekdays both count from 0, so 2 is March and, with Sunday first, 5 is Friday.
  EXPECT_EQ(texts.monthAbbreviations[2], u"Mar");
  EXPECT_EQ(texts.weekdayAbbreviations[0], u"Sun");
  EXPECT_EQ(texts.weekdayAbbreviations[5], u"Fri");
}

// A null locale means the user's own, whose texts differ between machines, so only their presence
// can be checked.
TEST(Win32LocaleTexts, TheUserLocaleNamesEveryMonthAndDay) {
  const LocaleTexts texts = ReadLocaleTexts(nullptr);
  for (const auto& name : texts.monthNames) EXPECT_FALSE(name.empty());
  for (const auto& name : texts.monthAbbreviations) EXPECT_FALSE(name.empty());
  for (const auto& name : texts.weekdayNames) EXPECT_FALSE(name.empty());
  for (const auto& name : texts.weekdayAbbreviations) EXPECT_FALSE(name.empty());
  EXPECT_FALSE(ReadUserDecimalSeparator().empty());
}

// Day of the week of a Gregorian date, 0 = Sunday (Sakamoto's method).
int WeekdayOf(int year, int month, int day) {
  static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as the end of the previous year, which puts the leap day last. For
  // 2027-01-01 the year becomes 2026 and the sum 2026 + 506 - 20 + 5 + 0 + 1 = 2518, leaving 5, a
  // Friday.
  if (month < 3) year -= 1;
  return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

TEST(Win32Surroundings, OneReadingIsAConsistentDateAndTime) {
  Win32Surroundings clock;
  const LocalDateTime now = clock.Now();
  EXPECT_GE(now.year, 2000);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  // Worked out from the date alone, so a weekday that does not belong to the same reading would
  // show.
  EXPECT_EQ(now.weekday, WeekdayOf(now.year, now.month, now.day));
  EXPECT_LT(now.hour, 24);
  EXPECT_LT(now.minute, 60);
  EXPECT_LT(now.second, 60);
  EXPECT_GE(now.millisecond, 0);
  EXPECT_LT(now.millisecond, 1000);
}

TEST(Win32Surroundings, CurrentDirectoryFollowsTheProcess) {
  Win32Surroundings clock;
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
  ASSERT_GT(length, 0u);
  const std::u16string start = clock.CurrentDirectory();
  // Both character types have 16 bits on Windows, so copying unit by unit loses nothing.
  const std::wstring before(start.begin(), start.end());
  ASSERT_TRUE(::SetCurrentDirectoryW(temp));
  wchar_t expected[MAX_PATH + 1];
  // Read back from the system and not compared with temp, because the directory may come back
  // spelled differently, for example without the closing backslash.
  ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH + 1, expected), 0u);
  const std::u16string directory = clock.CurrentDirectory();
  EXPECT_EQ(std::wstring(directory.begin(), directory.end()), std::wstring(expected));
  EXPECT_FALSE(directory.empty());
  ::SetCurrentDirectoryW(before.c_str());
}

// The user's own setting of one locale text, put back at the end of the scope.
class ScopedUserLocaleText {
 public:
  // Saves the old value before writing the new one; the other way round it would save the test's
  // own. A failed write is kept in ok_, which the tests assert before they rely on the setting.
  ScopedUserLocaleText(LCTYPE item, const wchar_t* value) : item_(item) {
    wchar_t saved[80] = {};
    if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, item, saved, 80) > 0) saved_ = saved;
    ok_ = ::SetLocaleInfoW(LOCALE_USER_DEFAULT, item, value) != FALSE;
  }
  ~ScopedUserLocaleText() { ::SetLocaleInfoW(LOCALE_USER_DEFAULT, item_, saved_.c_str()); }
  bool ok() const { return ok_; }

 private:
  LCTYPE item_;
  std::wstring saved_;
  bool ok_ = false;
};

TEST(Win32Surroundings, ReadsTheRegionalSettingsAgainWhenAsked) {
  Win32Surroundings clock;
  const std::u16string before = clock.Locale().pmDesignator;
  // These change the user's real settings. As scoped objects they restore them even when an ASSERT
  // leaves the test early.
  ScopedUserLocaleText pm(LOCALE_S2359, L"nachm.");
  ScopedUserLocaleText time(LOCALE_STIME, L".");
  ASSERT_TRUE(pm.ok());
  ASSERT_TRUE(time.ok());
  // Kept until asked: a reading in the middle of a composition stays whole.
  EXPECT_EQ(clock.Locale().pmDesignator, before);
  // Only this call drops the kept texts; until then Locale answers from its earlier reading.
  clock.ReadLocaleAgain();
  EXPECT_EQ(clock.Locale().pmDesignator, u"nachm.");
  EXPECT_EQ(clock.Locale().timeSeparator, u".");
}

// A user may have cleared the designator. The reading then falls back to AM, so a time written
// with it does not lose its half of the day.
TEST(Win32LocaleTexts, EmptyDesignatorsKeepAmAndPm) {
  ScopedUserLocaleText am(LOCALE_S1159, L"");
  ASSERT_TRUE(am.ok());
  EXPECT_EQ(ReadLocaleTexts(nullptr).amDesignator, u"AM");
}

// A zone without daylight saving, `minutesEastOfUtc` ahead of UTC.
TIME_ZONE_INFORMATION FixedZone(long minutesEastOfUtc) {
  TIME_ZONE_INFORMATION zone{};
  // Windows defines UTC as local time plus Bias, so a zone ahead of UTC has a negative one: 60
  // minutes east is -60. The zeroed remainder holds no changeover dates and so no daylight saving.
  zone.Bias = -minutesEastOfUtc;
  return zone;
}

FILETIME FileTimeAt(const SYSTEMTIME& utc, long long plusUnits) {
  FILETIME time{};
  EXPECT_TRUE(::SystemTimeToFileTime(&utc, &time));
  ULARGE_INTEGER value{};
  value.LowPart = time.dwLowDateTime;
  value.HighPart = time.dwHighDateTime;
  // Goes through signed arithmetic because plusUnits may be negative. The two 32-bit halves are
  // joined first, so a carry or borrow between them is not lost.
  value.QuadPart =
      static_cast<unsigned long long>(static_cast<long long>(value.QuadPart) + plusUnits);
  return {value.LowPart, value.HighPart};
}

TEST(Win32WallClock, AReadingJustBeforeASecondIsStillThatSecond) {
  // 2027-01-01 12:00:00.000 UTC, a Friday; offsets in 100 ns units.
  const SYSTEMTIME noon{2027, 1, 5, 1, 12, 0, 0, 0};
  const TIME_ZONE_INFORMATION berlin = FixedZone(60);
  const struct {
    // Fractions of a millisecond are cut off, never rounded. -10001 units are 1.0001 ms before
    // noon, which is 59.9989999 seconds and reads as 998; +9999 units still read as 0.
    long long plusUnits;
    int hour, minute, second, millisecond;
  } cases[] = {
      {-1, 12, 59, 59, 999},  // 100 ns before the second: not rounded up
      {-4, 12, 59, 59, 999},  // 59.9996
      {-10000, 12, 59, 59, 999}, {-10001, 12, 59, 59, 998}, {0, 13, 0, 0, 0},
      {9999, 13, 0, 0, 0},       {10000, 13, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plusUnits);
    const WallReading reading = WallReadingOf(FileTimeAt(noon, c.plusUnits), &berlin);
    EXPECT_EQ(reading.local.hour, c.hour);
    EXPECT_EQ(reading.local.minute, c.minute);
    EXPECT_EQ(reading.local.second, c.second);
    EXPECT_EQ(reading.local.millisecond, c.millisecond);
    // The instant the ticks are scheduled by names the same millisecond.
    EXPECT_EQ(reading.utcMilliseconds % 1000, c.millisecond);
    // Seconds of UTC and of local time agree here because the zone is a whole number of minutes
    // from UTC.
    EXPECT_EQ(reading.utcMilliseconds / 1000 % 60, c.second);
  }
}

// 03:00 UTC less 300 minutes is 22:00 on the day before, which also steps back a month and a year.
// The weekday has to be that of the local date, not the Friday of the UTC one.
TEST(Win32WallClock, LocalDateFollowsTheZoneAcrossMidnight) {
  const SYSTEMTIME early{2027, 1, 5, 1, 3, 0, 0, 0};
  const TIME_ZONE_INFORMATION newYork = FixedZone(-300);
  const WallReading reading = WallReadingOf(FileTimeAt(early, 0), &newYork);
  EXPECT_EQ(reading.local.year, 2026);
  EXPECT_EQ(reading.local.month, 12);
  EXPECT_EQ(reading.local.day, 31);
  EXPECT_EQ(reading.local.weekday, 4);  // Thursday
  EXPECT_EQ(reading.local.hour, 22);
  // Stays in UTC whatever the zone: 20819 days and three hours after the start of 1970, in
  // milliseconds.
  EXPECT_EQ(reading.utcMilliseconds, 1798772400000LL);
}

}  // namespace
}  // namespace stampix::win32
