#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "core/composer/surroundings.h"
#include "platform/posix/zone_watch.h"

namespace stampix {

// The wall clock, the user's LC_TIME texts and the working directory.
// Takes the locale texts once, when constructed, from the LC_TIME locale
// the program selected with setlocale before, decoded in that locale's own
// codeset; never selects one itself. While TZ is unset, each reading
// follows a change of the system's zone (/etc/localtime) at once; a zone
// named by TZ stays the one the program started with.
class PosixSurroundings final : public Surroundings {
 public:
  PosixSurroundings();

  LocalDateTime Now() override;
  const LocaleTexts& Locale() override;
  std::u16string CurrentDirectory() override;

 private:
  LocaleTexts locale_;
  ZoneWatch zone_;
};

// A broken-down local time (localtime_r) and the nanoseconds of the same
// instant as one reading.
inline LocalDateTime LocalDateTimeOf(const std::tm& t, long nanoseconds) {
  return {.year = t.tm_year + 1900,
          .month = t.tm_mon + 1,
          .day = t.tm_mday,
          .weekday = t.tm_wday,
          .hour = t.tm_hour,
          .minute = t.tm_min,
          .second = t.tm_sec,
          .millisecond = static_cast<int>(nanoseconds / 1000000)};
}

// Bytes in the current LC_CTYPE codeset to UTF-16; undecodable bytes
// become U+FFFD each.
std::u16string DecodeLocaleText(std::string_view bytes);

}  // namespace stampix
