#pragma once

#include <string>

#include "core/composer/surroundings.h"
#include "platform/wake_timer.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {

// The regional texts of a locale ("en-US", or LOCALE_NAME_USER_DEFAULT when
// localeName is null). A text the system does not give keeps its default,
// and so does an empty designator.
LocaleTexts ReadLocaleTexts(const wchar_t* localeName);

// A local SYSTEMTIME as one reading.
inline LocalDateTime LocalDateTimeOf(const SYSTEMTIME& t) {
  return {.year = t.wYear,
          .month = t.wMonth,
          .day = t.wDay,
          .weekday = t.wDayOfWeek,
          .hour = t.wHour,
          .minute = t.wMinute,
          .second = t.wSecond,
          .millisecond = t.wMilliseconds};
}

// The instant `utc` and the local time it shows in `zone` (the current
// zone when null), both cut, not rounded, to the millisecond: 11:59:59.9996
// is still second 59.
WallReading WallReadingOf(const FILETIME& utc, const TIME_ZONE_INFORMATION* zone);

// The wall clock, read once. The ticks are scheduled from it and the
// caption is composed from it, so that a tick woken just after a second
// never composes the second before: GetLocalTime lags the precise clock by
// up to a clock tick (15.6 ms).
WallReading ReadWallClock();

// The user's decimal separator, "." when the system gives none.
std::u16string ReadUserDecimalSeparator();

// Local time from ReadWallClock, the user's locale read at construction and
// again by ReadLocaleAgain (on WM_SETTINGCHANGE "intl"), and the process's
// current directory.
class Win32Surroundings final : public Surroundings {
 public:
  Win32Surroundings();

  LocalDateTime Now() override;
  const LocaleTexts& Locale() override;
  std::u16string CurrentDirectory() override;

  // After the user changed the regional settings.
  void ReadLocaleAgain();

 private:
  LocaleTexts locale_;
};

}  // namespace stampix::win32
