/*
 * Serves preset readings instead of the system clock. The date and time and the seconds since
 * midnight are stored separately, and reading either one raises the same counter, while the locale
 * and directory are not counted.
 */
#include "platform/sim/fixed_clock_source.h"

namespace stampix {

LocaleTexts EnglishLocaleTexts() {
  LocaleTexts texts;
  texts.monthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                      u"July",    u"August",   u"September", u"October", u"November", u"December"};
  texts.monthAbbreviations = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                              u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  texts.weekdayNames = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                        u"Thursday", u"Friday", u"Saturday"};
  texts.weekdayAbbreviations = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  return texts;
}

// The two readings agree: 21 * 3600 + 5 * 60 + 7 = 75907, plus the fraction. Weekday 5 is Friday,
// counting from Sunday as 0 like weekdayNames.
FixedClockSource::FixedClockSource()
    : now_{.year = 2004, .month = 3, .day = 5, .weekday = 5, .hour = 21, .minute = 5, .second = 7},
      seconds_(75907.46f),
      locale_(EnglishLocaleTexts()),
      directory_(u"C:\\Tools") {}

LocalDateTime FixedClockSource::Now() {
  ++readings_;
  return now_;
}

float FixedClockSource::SecondsSinceMidnight() {
  ++readings_;
  return seconds_;
}

const LocaleTexts& FixedClockSource::Locale() { return locale_; }

std::u16string FixedClockSource::CurrentDirectory() { return directory_; }

}  // namespace stampix
