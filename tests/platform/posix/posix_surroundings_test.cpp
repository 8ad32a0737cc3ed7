#include "platform/posix/posix_surroundings.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "core/text/utf8.h"
#include "platform/posix/locale_formats.h"

namespace stampix {
namespace {

TEST(SeparatorFromFormatTest, TakesTheFirstCharacterBetweenTheFirstTwoConversions) {
  struct Case {
    std::string format;
    std::string expected;
  };
  const Case cases[] = {
      {"%H:%M:%S", ":"}, {"%T", ":"},          {"%r", ":"},
      {"%R", ":"},       {"%d.%m.%Y", "."},    {"%Y-%m-%d", "-"},
      {"%F", "-"},       {"%D", "/"},          {"%m/%d/%y", "/"},
      {"%e %B %Y", " "}, {"%OH:%OM", ":"},     {"%-d/%-m/%Y", "/"},
      {"%Hh%M", "h"},    {"%Y. %m. %d.", "."}, {"%Y\xE5\xB9\xB4%m", "\xE5\xB9\xB4"},
      {"%H", ""},        {"%H%M", ""},         {"", ""},
      {"at %H", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(SeparatorFromFormat(c.format), c.expected);
  }
}

struct FakeLocale {
  std::map<nl_item, std::string> items;
  LocaleTexts Texts() const {
    return LocaleTextsFrom(
        [this](nl_item item) {
          const auto found = items.find(item);
          return found == items.end() ? std::string() : found->second;
        },
        [](std::string_view bytes) { return Utf8ToUtf16(bytes); });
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
  EXPECT_EQ(texts.monthNames[2], u"M\u00E4rz");
  EXPECT_EQ(texts.weekdayAbbreviations[5], u"Fr");
}

TEST(LocaleTextsFromTest, EmptyDesignatorsAndMissingSeparatorsFallBack) {
  const FakeLocale locale{{{T_FMT, "%T"}, {D_FMT, "%Y%m%d"}, {AM_STR, ""}, {PM_STR, ""}}};
  const LocaleTexts texts = locale.Texts();
  EXPECT_EQ(texts.timeSeparator, u":");
  EXPECT_EQ(texts.dateSeparator, u"/");
  EXPECT_EQ(texts.amDesignator, u"AM");
  EXPECT_EQ(texts.pmDesignator, u"PM");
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
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

TEST(PosixSurroundingsTest, OneReadingIsOneInstantToTheMillisecond) {
  PosixSurroundings clock;
  for (int i = 0; i < 200; ++i) {
    const long long before = EpochMillisecondsNow();
    const LocalDateTime now = clock.Now();
    const long long after = EpochMillisecondsNow();
    const long long reading = EpochMilliseconds(now);
    ASSERT_GE(reading, before);
    ASSERT_LE(reading, after);
    ASSERT_GE(now.millisecond, 0);
    ASSERT_LT(now.millisecond, 1000);
    struct tm check {};
    const time_t seconds = static_cast<time_t>(reading / 1000);
    localtime_r(&seconds, &check);
    ASSERT_EQ(now.weekday, check.tm_wday);
  }
}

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
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("stampix-cwd-" + std::to_string(getpid()));
  const std::filesystem::path odd = base / "caf\xC3\xA9-\xFF";
  std::filesystem::create_directories(odd);
  {
    WorkingDirectoryGuard guard;
    std::filesystem::current_path(odd);
    PosixSurroundings clock;
    EXPECT_EQ(clock.CurrentDirectory(), Utf8ToUtf16(base.string()) + u"/caf\u00E9-\uFFFD");
  }
  std::filesystem::remove_all(base);
}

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
    EXPECT_EQ(DecodeLocaleText("Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80 \xFF!"),
              u"Gr\u00FC\u00DF \U0001F600 \uFFFD!");
  }
  EXPECT_EQ(DecodeLocaleText("plain ASCII"), u"plain ASCII");
}

}  // namespace
}  // namespace stampix
