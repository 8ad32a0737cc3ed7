#pragma once

#include <string>

#include "core/composer/surroundings.h"

namespace stampix {

// A clock that reads whatever it was set to and counts how often it was
// read. Defaults: Friday 5 March 2004, 21:05:07.46, English names,
// separators ":" and "/", directory C:\Tools.
class FixedSurroundings final : public Surroundings {
 public:
  FixedSurroundings();

  LocalDateTime Now() override;
  const LocaleTexts& Locale() override;
  std::u16string CurrentDirectory() override;

  void SetNow(const LocalDateTime& now) { now_ = now; }
  LocaleTexts& MutableLocale() { return locale_; }
  void SetCurrentDirectory(std::u16string directory) { directory_ = std::move(directory); }

  // Calls of Now() so far.
  int readings() const { return readings_; }
  void ResetReadings() { readings_ = 0; }

 private:
  LocalDateTime now_;
  LocaleTexts locale_;
  std::u16string directory_;
  int readings_ = 0;
};

// English names, ":" and "/", "AM" and "PM".
LocaleTexts EnglishLocaleTexts();

}  // namespace stampix
