#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/composer/surroundings.h"
#include "core/recovery/caption_record.h"
#include "core/recovery/stamp_pattern.h"
#include "core/tracker/stamp_memory.h"

namespace stampix {

// The stamps a killed run may have left in windows' keeping, as its caption
// record describes them: a window that hands one back later (a terminal's
// title stack) gets the own caption it stood for.
class RecordedStamps final : public EarlierStamps {
 public:
  RecordedStamps(const CaptionRecord& record, const LocaleTexts& locale);

  std::optional<std::u16string> OwnCaptionBehind(WindowHandle window, std::uint64_t identity,
                                                 std::u16string_view caption) const override;

 private:
  struct Entry {
    WindowHandle window;
    std::uint64_t identity;
    std::u16string ownCaption;
    StampPattern pattern;
  };
  std::vector<Entry> entries_;
};

}  // namespace stampix
