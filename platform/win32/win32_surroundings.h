#pragma once

#include <string>

#include "core/composer/surroundings.h"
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

// The user's decimal separator, "." when the system gives none.
std::u16string ReadUserDecimalSeparator();

// Local time from GetLocalTime, the user's locale read at construction and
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
