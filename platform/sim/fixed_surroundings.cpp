/*
 * Supplies a preset local time, English locale texts and a directory, so that text built from them
 * comes out the same on every run. Only Now() raises the reading counter.
 */
#include "platform/sim/fixed_surroundings.h"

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

// The milliseconds are part of the one reading here, 460 for the .46 of a second. Weekday 5 picks
// Friday from weekdayNames when counted from 0.
FixedSurroundings::FixedSurroundings()
    : now_{.year = 2004,
           .month = 3,
           .day = 5,
           .weekday = 5,
           .hour = 21,
           .minute = 5,
           .second = 7,
           .millisecond = 460},
      locale_(EnglishLocaleTexts()),
      directory_(u"C:\\Tools") {}

LocalDateTime FixedSurroundings::Now() {
  ++readings_;
  return now_;
}

// Returned by reference, so later changes through MutableLocale() show through it.
const LocaleTexts& FixedSurroundings::Locale() { return locale_; }

std::u16string FixedSurroundings::CurrentDirectory() { return directory_; }

}  // namespace stampix
