#pragma once

#include <string>
#include <string_view>

#include "core/composer/surroundings.h"

namespace stampix {

// The wall clock, the user's LC_TIME texts and the working directory.
// Takes the locale texts once, when constructed, from the LC_TIME locale
// the program selected with setlocale before, decoded in that locale's own
// codeset; never selects one itself.
class PosixSurroundings final : public Surroundings {
 public:
  PosixSurroundings();

  LocalDateTime Now() override;
  const LocaleTexts& Locale() override;
  std::u16string CurrentDirectory() override;

 private:
  LocaleTexts locale_;
};

// Bytes in the current LC_CTYPE codeset to UTF-16; undecodable bytes
// become U+FFFD each.
std::u16string DecodeLocaleText(std::string_view bytes);

}  // namespace stampix
