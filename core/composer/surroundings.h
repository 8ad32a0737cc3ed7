#pragma once

#include <array>
#include <string>

namespace stampix {

// One reading of the local calendar clock.
struct LocalDateTime {
  int year = 0;     // four digits, e.g. 2004
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int weekday = 0;  // 0 = Sunday .. 6 = Saturday
  int hour = 0;     // 0..23
  int minute = 0;
  int second = 0;
  int millisecond = 0;  // 0..999, of the same instant as the fields above
};

// The user's regional texts that the time and date tokens use.
struct LocaleTexts {
  std::u16string timeSeparator = u":";
  std::u16string dateSeparator = u"/";
  std::u16string amDesignator = u"AM";
  std::u16string pmDesignator = u"PM";
  std::array<std::u16string, 12> monthNames;  // January first
  std::array<std::u16string, 12> monthAbbreviations;
  std::array<std::u16string, 7> weekdayNames;  // Sunday first
  std::array<std::u16string, 7> weekdayAbbreviations;
};

// What a composition reads from its surroundings: the clock, the user's
// regional texts and the current directory. A composition reads the clock
// at most once and takes every time and date token from that reading.
class Surroundings {
 public:
  virtual ~Surroundings() = default;
  // One fresh reading: date, time of day and milliseconds of one instant.
  virtual LocalDateTime Now() = 0;
  virtual const LocaleTexts& Locale() = 0;
  virtual std::u16string CurrentDirectory() = 0;
};

}  // namespace stampix
