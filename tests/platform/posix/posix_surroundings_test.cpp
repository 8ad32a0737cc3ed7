/*
 * Checks how locale data, the clock and the working directory turn into the values captions are
 * composed from. The separator and LocaleTextsFrom tests feed in made-up formats and need no
 * installed locale. The PosixSurroundings tests read the real process state, and those on
 * generated locales skip unless STAMPIX_TEST_LOCALES is set. Locale and working directory are
 * shared by the whole process, so scope guards put them back; the "C" locale test relies on that.
 */
#include "platform/posix/posix_surroundings.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "core/composer/caption_composer.h"
#include "core/text/utf8.h"
#include "platform/posix/locale_formats.h"
#include "platform/sim/fixed_surroundings.h"

namespace stampix {
namespace {

// ASCII punctuation and two marks beyond it, as a locale would class them.
bool IsPunctuationForTest(char32_t c) {
  // std::ispunct is defined only for unsigned char values and EOF, so the range check has to come
  // before the call.
  return (c < 128 && std::ispunct(static_cast<int>(c)) != 0) || c == U'\uFF1A' || c == U'\u060C';
}

TEST(SeparatorFromFormatTest, TakesPunctuationBetweenTheFirstTwoAdjacentFields) {
  struct Case {
    std::u16string format;
    FormatFields fields;
    std::u16string expected;
  };
  constexpr FormatFields kTime = FormatFields::kTime;
  constexpr FormatFields kDate = FormatFields::kDate;
  // Only fields of the requested kind count: in "%A, %d.%m.%Y" the comma follows a weekday, so the
  // answer is the "." between day and month. A separator must begin with punctuation but may go on
  // with a blank, hence ". " for "%Y. %m. %d." and nothing for "%H : %M". Composites such as %T,
  // %F and %D count as the fields they expand to.
  const Case cases[] = {
      {u"%H:%M:%S", kTime, u":"},
      {u"%T", kTime, u":"},
      {u"%r", kTime, u":"},
      {u"%R", kTime, u":"},
      {u"%OH:%OM", kTime, u":"},
      {u"%H.%M.%S", kTime, u"."},
      {u"%l.%M %p", kTime, u"."},
      // ar_EG: the zone comes first, the separator stands between hour and minute.
      {u"%Z %I:%M:%S %p", kTime, u":"},
      {u"%p %I\uFF1A%M", kTime, u"\uFF1A"},
      // Unit marks and letters are no separators.
      {u"%H\u6642%M\u5206%S\u79D2", kTime, u""},
      {u"%p %I\uC2DC %M\uBD84 %S\uCD08", kTime, u""},
      {u"%Hh%M", kTime, u""},
      {u"%H : %M", kTime, u""},
      {u"%H%M", kTime, u""},
      {u"%H %Z %M", kTime, u""},
      {u"%H", kTime, u""},
      {u"", kTime, u""},
      {u"%d.%m.%Y", kDate, u"."},
      {u"%Y-%m-%d", kDate, u"-"},
      {u"%F", kDate, u"-"},
      {u"%D", kDate, u"/"},
      {u"%m/%d/%Y", kDate, u"/"},
      {u"%-d/%-m/%Y", kDate, u"/"},
      {u"%A, %d.%m.%Y", kDate, u"."},
      {u"%a %d-%b-%Y", kDate, u"-"},
      {u"%Y. %m. %d.", kDate, u". "},
      {u"%d\u060C%m\u060C%Y", kDate, u"\u060C"},
      {u"%Y\u5E74%m\u6708%d\u65E5", kDate, u""},
      {u"%Y\uB144 %m\uC6D4 %d\uC77C", kDate, u""},
      // ar_EG: a blank before the month's name, and the comma after it does not count.
      {u"%d %b, %Y", kDate, u""},
      {u"%e %B %Y", kDate, u""},
      {u"%Y%m%d", kDate, u""},
      {u"at %d", kDate, u""},
  };
  for (const Case& c : cases) {
    // Names the failing row by its format.
    SCOPED_TRACE(Utf16ToUtf8(c.format));
    EXPECT_EQ(SeparatorFromFormat(c.format, c.fields, IsPunctuationForTest), c.expected);
  }
}

TEST(SeparatorFromFormatTest, AmPmCompositeUsesTheLocalesOwnFormat) {
  // The fourth argument is what %r expands to; here "%I.%M.%S %p" gives "." where the default
  // expansion would give ":".
  EXPECT_EQ(SeparatorFromFormat(u"%r", FormatFields::kTime, IsPunctuationForTest, u"%I.%M.%S %p"),
            u".");
  // An empty T_FMT_AMPM leaves glibc's own "%I:%M:%S %p".
  EXPECT_EQ(SeparatorFromFormat(u"%r", FormatFields::kTime, IsPunctuationForTest, u""), u":");
}

// Stands in for the system's locale data. An item not listed reads as an empty string, so a test
// lists just the items it checks. Bytes are decoded as UTF-8, whatever locale the process has.
struct FakeLocale {
  std::map<nl_item, std::string> items;
  LocaleTexts Texts() const {
    return LocaleTextsFrom(
        [this](nl_item item) {
          const auto found = items.find(item);
          return found == items.end() ? std::string() : found->second;
        },
        [](std::string_view bytes) { return Utf8ToUtf16(bytes); }, IsPunctuationForTest);
  }
};

TEST(LocaleTextsFromTest, DerivesSeparatorsAndKeepsDesignators) {
  const FakeLocale locale{{{T_FMT, "%H.%M.%S"},
                           {D_FMT, "%d-%m-%Y"},
                           {AM_STR, "vorm."},
                           {PM_STR, "nachm."},
                           {MON_3, "M\xC3\xA4rz"},
                           {ABDAY_6, "Fr"}}};
  const LocaleTexts texts = locale.Texts();
  EXPECT_EQ(texts.timeSeparator, u".");
  EXPECT_EQ(texts.dateSeparator, u"-");
  EXPECT_EQ(texts.amDesignator, u"vorm.");
  EXPECT_EQ(texts.pmDesignator, u"nachm.");
  // The item names count from 1 and the arrays from 0, so MON_3 lands at index 2. ABDAY_1 is
  // Sunday, which puts Friday, ABDAY_6, at index 5.
  EXPECT_EQ(texts.monthNames[2], u"M\u00E4rz");
  EXPECT_EQ(texts.weekdayAbbreviations[5], u"Fr");
}

TEST(LocaleTextsFromTest, EmptyDesignatorsAndMissingSeparatorsFallBack) {
  // The time format has a letter between its fields and the date format has nothing, so neither
  // yields a separator. The blank PM_STR must be treated like the empty AM_STR.
  const FakeLocale locale{
      {{T_FMT, "%H\xE6\x99\x82%M"}, {D_FMT, "%Y%m%d"}, {AM_STR, ""}, {PM_STR, " "}}};
  const LocaleTexts texts = locale.Texts();
  EXPECT_EQ(texts.timeSeparator, u":");
  EXPECT_EQ(texts.dateSeparator, u"/");
  EXPECT_EQ(texts.amDesignator, u"AM");
  EXPECT_EQ(texts.pmDesignator, u"PM");
}

TEST(LocaleTextsFromTest, NamesComeWithoutPadding) {
  // One item each for a leading blank, a trailing blank and a tab.
  const FakeLocale locale{{{ABMON_1, " 1\xE6\x9C\x88"}, {MON_2, "Februar "}, {DAY_1, "\tSonntag"}}};
  const LocaleTexts texts = locale.Texts();
  EXPECT_EQ(texts.monthAbbreviations[0], u"1\u6708");
  EXPECT_EQ(texts.monthNames[1], u"Februar");
  EXPECT_EQ(texts.weekdayNames[0], u"Sonntag");
}

// The program starts in the "C" locale until it calls setlocale.
TEST(PosixSurroundingsTest, CLocaleGivesEnglishTexts) {
  PosixSurroundings clock;
  const LocaleTexts& texts = clock.Locale();
  EXPECT_EQ(texts.monthNames[2], u"March");
  EXPECT_EQ(texts.monthAbbreviations[11], u"Dec");
  EXPECT_EQ(texts.weekdayNames[5], u"Friday");
  EXPECT_EQ(texts.weekdayAbbreviations[0], u"Sun");
  EXPECT_EQ(texts.timeSeparator, u":");
  EXPECT_EQ(texts.dateSeparator, u"/");
  EXPECT_EQ(texts.amDesignator, u"AM");
  EXPECT_EQ(texts.pmDesignator, u"PM");
}

// Milliseconds since the epoch of a local reading.
long long EpochMilliseconds(const LocalDateTime& now) {
  // Undoes the conversion to a local reading: tm counts years from 1900 and months from 0, so
  // March 2004 becomes 104 and 2. With tm_isdst at -1, mktime works out itself whether daylight
  // saving time applies.
  struct tm t {};
  t.tm_year = now.year - 1900;
  t.tm_mon = now.month - 1;
  t.tm_mday = now.day;
  t.tm_hour = now.hour;
  t.tm_min = now.minute;
  t.tm_sec = now.second;
  t.tm_isdst = -1;
  return static_cast<long long>(mktime(&t)) * 1000 + now.millisecond;
}

long long EpochMillisecondsNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The division drops the rest of the millisecond, so 460999999 ns gives 460. Both bounds are cut
  // this way, and a reading that rounded up could land above the later one.
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

TEST(PosixSurroundingsTest, OneReadingIsOneInstantToTheMillisecond) {
  PosixSurroundings clock;
  // Each reading must lie between two direct clock readings. Were seconds and milliseconds read
  // separately, a second ending in between could turn 12.999 into 12.000, which is below the lower
  // bound.
  for (int i = 0; i < 200; ++i) {
    const long long before = EpochMillisecondsNow();
    const LocalDateTime now = clock.Now();
    const long long after = EpochMillisecondsNow();
    const long long reading = EpochMilliseconds(now);
    ASSERT_GE(reading, before);
    ASSERT_LE(reading, after);
    ASSERT_GE(now.millisecond, 0);
    ASSERT_LT(now.millisecond, 1000);
    // mktime ignores the weekday it is given, so the bounds above say nothing about it; it is
    // compared with the system's own for the same second.
    struct tm check {};
    const time_t seconds = static_cast<time_t>(reading / 1000);
    localtime_r(&seconds, &check);
    ASSERT_EQ(now.weekday, check.tm_wday);
  }
}

// Saves the working directory on construction and returns to it on destruction, also when a failed
// assertion leaves the test early. Create it before changing the directory.
class WorkingDirectoryGuard {
 public:
  WorkingDirectoryGuard() : saved_(std::filesystem::current_path()) {}
  ~WorkingDirectoryGuard() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

TEST(PosixSurroundingsTest, CurrentDirectoryIsTheWorkingDirectory) {
  PosixSurroundings clock;
  EXPECT_EQ(clock.CurrentDirectory(), Utf8ToUtf16(std::filesystem::current_path().string()));
}

TEST(PosixSurroundingsTest, InvalidBytesInTheDirectoryBecomeReplacementCharacters) {
  // The process id keeps test programs running at the same time out of each other's directories.
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("stampix-cwd-" + std::to_string(getpid()));
  // C3 A9 is a valid UTF-8 pair, while FF can occur nowhere in UTF-8; only the latter may turn
  // into U+FFFD.
  const std::filesystem::path odd = base / "caf\xC3\xA9-\xFF";
  std::filesystem::create_directories(odd);
  {
    // The guard ends with this block, so the process has left the directory before remove_all
    // deletes it.
    WorkingDirectoryGuard guard;
    std::filesystem::current_path(odd);
    PosixSurroundings clock;
    EXPECT_EQ(clock.CurrentDirectory(), Utf8ToUtf16(base.string()) + u"/caf\u00E9-\uFFFD");
  }
  std::filesystem::remove_all(base);
}

// Changes the locale of the calling thread only. The previous locale must be selected again before
// freelocale, because a locale still in use must not be freed. When newlocale fails, nothing is
// changed and ok() returns false.
class ScopedThreadLocale {
 public:
  explicit ScopedThreadLocale(const char* name) : locale_(newlocale(LC_ALL_MASK, name, nullptr)) {
    if (locale_ != nullptr) previous_ = uselocale(locale_);
  }
  ~ScopedThreadLocale() {
    if (locale_ == nullptr) return;
    uselocale(previous_);
    freelocale(locale_);
  }
  bool ok() const { return locale_ != nullptr; }

 private:
  locale_t locale_;
  locale_t previous_ = nullptr;
};

TEST(DecodeLocaleTextTest, DecodesTheLocaleCodeset) {
  {
    ScopedThreadLocale utf8("C.UTF-8");
    if (!utf8.ok()) GTEST_SKIP() << "C.UTF-8 locale not installed";
    // The emoji takes four bytes in UTF-8 and two char16_t units here. The lone FF costs one
    // replacement character, and decoding goes on with the "!" after it.
    EXPECT_EQ(DecodeLocaleText("Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80 \xFF!"),
              u"Gr\u00FC\u00DF \U0001F600 \uFFFD!");
  }
  EXPECT_EQ(DecodeLocaleText("plain ASCII"), u"plain ASCII");
}

// Selects a locale for the whole program, as LC_ALL would, until the end
// of the scope; the locales come from make_test_locales.sh.
class ScopedProgramLocale {
 public:
  ScopedProgramLocale(int category, const char* name)
      : ok_(std::setlocale(category, name) != nullptr) {}
  // Goes back to "C" in all categories, not to the locale found on entry, so these scopes must not
  // be nested.
  ~ScopedProgramLocale() { std::setlocale(LC_ALL, "C"); }
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

bool UseTestLocales() {
  const char* dir = std::getenv("STAMPIX_TEST_LOCALES");
  if (dir == nullptr) return false;
  // glibc looks for compiled locales under LOCPATH, so this has to run before setlocale. The
  // variable stays set for the rest of the program.
  setenv("LOCPATH", dir, 1);
  return true;
}

// Friday 5 March 2004, 21:05:07.46 composed with a real locale's texts.
std::u16string ComposeIn(const LocaleTexts& texts, int hour = 21) {
  FixedSurroundings clock;
  LocalDateTime now{.year = 2004,
                    .month = 3,
                    .day = 5,
                    .weekday = 5,
                    .hour = hour,
                    .minute = 5,
                    .second = 7,
                    .millisecond = 460};
  clock.SetNow(now);
  // The time is fixed and only the texts come from the caller, so differences between results are
  // due to the locale alone.
  clock.MutableLocale() = texts;
  // The bars keep the four parts apart: with en_US texts and hour 21 this gives "09:05:07
  // PM|05/03/04|5 Mar, 2004|Friday".
  return ComposeCaption({u"$tt|$d|$dd|$di", u"", nullptr, true}, clock);
}

TEST(PosixSurroundingsTest, GeneratedLocalesReadAsTheirUsersExpect) {
  if (!UseTestLocales()) GTEST_SKIP() << "STAMPIX_TEST_LOCALES names no compiled locales";
  struct Case {
    const char* locale;
    std::u16string evening;
    std::u16string morning;  // the same at 09:05:07
  };
  // The date is day, month, year in each row; the locale supplies the separator but not the order.
  // Both Japanese rows expect the same text, so the codeset must leave no trace.
  const Case cases[] = {
      {"ja_JP.UTF-8", u"09:05:07 午後|05/03/04|5 3月, 2004|金曜日", u"09:05:07 午前"},
      {"ja_JP.EUC-JP", u"09:05:07 午後|05/03/04|5 3月, 2004|金曜日", u"09:05:07 午前"},
      {"zh_CN.UTF-8", u"09:05:07 下午|05/03/04|5 3月, 2004|星期五", u"09:05:07 上午"},
      {"ko_KR.UTF-8", u"09:05:07 오후|05/03/04|5 3월, 2004|금요일", u"09:05:07 오전"},
      {"ar_EG.UTF-8", u"09:05:07 م|05/03/04|5 مار, 2004|الجمعة", u"09:05:07 ص"},
      {"en_US.UTF-8", u"09:05:07 PM|05/03/04|5 Mar, 2004|Friday", u"09:05:07 AM"},
      // No designators of its own: "AM" and "PM", as on Windows.
      {"de_DE.UTF-8", u"09:05:07 PM|05.03.04|5 Mär, 2004|Freitag", u"09:05:07 AM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    ScopedProgramLocale selected(LC_ALL, c.locale);
    ASSERT_TRUE(selected.ok()) << "locale not compiled";
    PosixSurroundings surroundings;
    EXPECT_EQ(ComposeIn(surroundings.Locale()), c.evening);
    // morning holds only the time part, so the composed text is cut to its length before
    // comparing.
    EXPECT_EQ(ComposeIn(surroundings.Locale(), 9).substr(0, c.morning.size()), c.morning);
  }
}

TEST(PosixSurroundingsTest, TimeTextsAreDecodedInTheirOwnCodeset) {
  if (!UseTestLocales()) GTEST_SKIP() << "STAMPIX_TEST_LOCALES names no compiled locales";
  // LC_CTYPE stays "C": the EUC-JP texts of LC_TIME are still read whole.
  ScopedProgramLocale selected(LC_TIME, "ja_JP.EUC-JP");
  ASSERT_TRUE(selected.ok()) << "locale not compiled";
  PosixSurroundings surroundings;
  // The same text as with the full Japanese locale. The codeset of a "C" LC_CTYPE has no such
  // characters, so the decoding has to follow LC_TIME.
  EXPECT_EQ(ComposeIn(surroundings.Locale()), u"09:05:07 午後|05/03/04|5 3月, 2004|金曜日");
}

}  // namespace
}  // namespace stampix
