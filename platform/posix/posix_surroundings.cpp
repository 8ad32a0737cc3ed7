#include "platform/posix/posix_surroundings.h"

#include <locale.h>
#include <time.h>
#include <unistd.h>
#include <wctype.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "core/text/utf8.h"
#include "platform/posix/locale_formats.h"

namespace stampix {
namespace {

struct WallClock {
  struct tm local {};
  long nanoseconds = 0;
  bool valid = false;
};

WallClock ReadWallClock() {
  WallClock clock;
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return clock;
  if (localtime_r(&now.tv_sec, &clock.local) == nullptr) return clock;
  clock.nanoseconds = now.tv_nsec;
  clock.valid = true;
  return clock;
}

}  // namespace

std::u16string DecodeLocaleText(std::string_view bytes) {
  std::u16string out;
  std::mbstate_t state{};
  std::size_t i = 0;
  while (i < bytes.size()) {
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, bytes.data() + i, bytes.size() - i, &state);
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
      out.push_back(u'\uFFFD');
      state = std::mbstate_t{};
      ++i;
      continue;
    }
    const auto cp = static_cast<char32_t>(wide);
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(u'\uFFFD');
    } else {
      AppendUtf16(out, cp);
    }
    i += used == 0 ? 1 : used;  // an embedded NUL counts one byte
  }
  return out;
}

namespace {

// The locale named by LC_TIME, whole: its texts are in its own codeset,
// which need not be LC_CTYPE's (LANG=C with LC_TIME=de_DE.UTF-8).
class TimeLocale {
 public:
  TimeLocale() {
    const char* name = std::setlocale(LC_TIME, nullptr);
    if (name != nullptr) locale_ = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    // A name that newlocale does not take: read as the program does.
    if (locale_ == static_cast<locale_t>(0)) locale_ = duplocale(LC_GLOBAL_LOCALE);
  }
  ~TimeLocale() {
    if (locale_ != static_cast<locale_t>(0)) freelocale(locale_);
  }
  TimeLocale(const TimeLocale&) = delete;
  TimeLocale& operator=(const TimeLocale&) = delete;

  LocaleTexts Texts() const {
    if (locale_ == static_cast<locale_t>(0)) {
      return LocaleTextsFrom([](nl_item item) { return std::string(nl_langinfo(item)); },
                             DecodeLocaleText,
                             [](char32_t c) { return iswpunct(static_cast<wint_t>(c)) != 0; });
    }
    return LocaleTextsFrom(
        [this](nl_item item) { return std::string(nl_langinfo_l(item, locale_)); },
        [this](std::string_view bytes) {
          // mbrtowc has no _l form: decode with this locale current on the thread.
          const locale_t previous = uselocale(locale_);
          std::u16string text = DecodeLocaleText(bytes);
          uselocale(previous);
          return text;
        },
        [this](char32_t c) { return iswpunct_l(static_cast<wint_t>(c), locale_) != 0; });
  }

 private:
  locale_t locale_ = static_cast<locale_t>(0);
};

}  // namespace

PosixSurroundings::PosixSurroundings()
    : locale_(TimeLocale().Texts()),
      zone_(std::getenv("TZ") == nullptr ? ZoneWatch::kSystemZoneFile : "") {
  tzset();
}

LocalDateTime PosixSurroundings::Now() {
  // localtime_r alone keeps the zone it first read.
  if (zone_.Changed()) tzset();
  const WallClock clock = ReadWallClock();
  // Only a year beyond time_t's range makes this fail; midnight of day one
  // is then as good a reading as any.
  if (!clock.valid) return {};
  return LocalDateTimeOf(clock.local, clock.nanoseconds);
}

const LocaleTexts& PosixSurroundings::Locale() { return locale_; }

std::u16string PosixSurroundings::CurrentDirectory() {
  std::vector<char> buffer(PATH_MAX);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // The directory may be gone (ENOENT) or unreadable; there is no path to show.
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return Utf8ToUtf16(buffer.data());
}

}  // namespace stampix
