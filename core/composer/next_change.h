#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "core/composer/surroundings.h"

namespace stampix {

// The finest clock unit a composed caption shows.
enum class CaptionClock {
  kNone,       // no time or date token: only a new caption changes it
  kDay,        // date tokens
  kMinute,     // "$t"
  kSecond,     // "$tt"
  kHundredth,  // "$ms"
};

// Which clock unit the template's tokens show. A token that begins with a
// shorter one ("$tt", "$t") counts as the longer one where it occurs, as in
// the composition; "$p" and "$c" do not depend on the clock.
CaptionClock CaptionClockOf(std::u16string_view templateText);

// How long after the reading `now` a caption composed from templateText can
// first differ from one composed at `now`; nullopt when the clock never
// changes it. A date is looked at again at every whole hour, not only at
// the midnight the reading's UTC offset points to: a daylight-saving change
// during the day moves local midnight by an hour.
std::optional<std::chrono::milliseconds> UntilCaptionChange(std::u16string_view templateText,
                                                            const LocalDateTime& now);

}  // namespace stampix
