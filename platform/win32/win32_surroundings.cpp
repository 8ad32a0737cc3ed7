#include "platform/win32/win32_surroundings.h"

#include <vector>

#include "platform/win32/windows_api.h"

namespace stampix::win32 {
namespace {

// 100 ns units from 1601-01-01 to 1970-01-01.
constexpr long long kUnixEpochInFileTime = 116444736000000000LL;
constexpr long long kFileTimeUnitsPerMs = 10000;

// GetLocaleInfoEx into `text`, which keeps its value when the call fails.
void ReadLocaleText(const wchar_t* localeName, LCTYPE item, std::u16string& text) {
  const int needed = ::GetLocaleInfoEx(localeName, item, nullptr, 0);
  if (needed <= 0) return;
  std::vector<wchar_t> buffer(static_cast<std::size_t>(needed));
  const int written = ::GetLocaleInfoEx(localeName, item, buffer.data(), needed);
  if (written <= 0) return;
  // written counts the terminating NUL.
  text.assign(buffer.begin(), buffer.begin() + (written - 1));
}

}  // namespace

LocaleTexts ReadLocaleTexts(const wchar_t* localeName) {
  if (localeName == nullptr) localeName = LOCALE_NAME_USER_DEFAULT;
  LocaleTexts texts;
  ReadLocaleText(localeName, LOCALE_STIME, texts.timeSeparator);
  ReadLocaleText(localeName, LOCALE_SDATE, texts.dateSeparator);
  // A 24-hour locale gives no designators; a 12-hour time without one would
  // read as the wrong half of the day, so "AM" and "PM" stay, as on Linux.
  std::u16string am;
  std::u16string pm;
  ReadLocaleText(localeName, LOCALE_S1159, am);
  ReadLocaleText(localeName, LOCALE_S2359, pm);
  if (!am.empty()) texts.amDesignator = std::move(am);
  if (!pm.empty()) texts.pmDesignator = std::move(pm);
  for (int month = 0; month < 12; ++month) {
    const auto index = static_cast<std::size_t>(month);
    ReadLocaleText(localeName, LOCALE_SMONTHNAME1 + month, texts.monthNames[index]);
    ReadLocaleText(localeName, LOCALE_SABBREVMONTHNAME1 + month, texts.monthAbbreviations[index]);
  }
  // The system numbers weekdays from Monday (SDAYNAME1); ours start on Sunday.
  for (int day = 0; day < 7; ++day) {
    const auto index = static_cast<std::size_t>(day);
    const int fromMonday = (day + 6) % 7;
    ReadLocaleText(localeName, LOCALE_SDAYNAME1 + fromMonday, texts.weekdayNames[index]);
    ReadLocaleText(localeName, LOCALE_SABBREVDAYNAME1 + fromMonday,
                   texts.weekdayAbbreviations[index]);
  }
  return texts;
}

std::u16string ReadUserDecimalSeparator() {
  std::u16string separator = u".";
  ReadLocaleText(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator);
  return separator;
}

Win32Surroundings::Win32Surroundings() : locale_(ReadLocaleTexts(nullptr)) {}

void Win32Surroundings::ReadLocaleAgain() { locale_ = ReadLocaleTexts(nullptr); }

WallReading WallReadingOf(const FILETIME& utc, const TIME_ZONE_INFORMATION* zone) {
  const long long units = static_cast<long long>(
      (static_cast<unsigned long long>(utc.dwHighDateTime) << 32) | utc.dwLowDateTime);
  WallReading reading;
  reading.utcMilliseconds = (units - kUnixEpochInFileTime) / kFileTimeUnitsPerMs;
  // FileTimeToSystemTime truncates to the millisecond as well.
  SYSTEMTIME utcTime{};
  SYSTEMTIME local{};
  if (::FileTimeToSystemTime(&utc, &utcTime) &&
      ::SystemTimeToTzSpecificLocalTime(zone, &utcTime, &local)) {
    reading.local = LocalDateTimeOf(local);
  }
  return reading;
}

WallReading ReadWallClock() {
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  return WallReadingOf(now, nullptr);
}

LocalDateTime Win32Surroundings::Now() { return ReadWallClock().local; }

const LocaleTexts& Win32Surroundings::Locale() { return locale_; }

std::u16string Win32Surroundings::CurrentDirectory() {
  // The directory may change between the two calls; retry until it fits.
  for (;;) {
    const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return {};
    std::vector<wchar_t> buffer(needed);
    const DWORD written = ::GetCurrentDirectoryW(needed, buffer.data());
    if (written == 0) return {};
    if (written < needed) return std::u16string(buffer.begin(), buffer.begin() + written);
  }
}

}  // namespace stampix::win32
