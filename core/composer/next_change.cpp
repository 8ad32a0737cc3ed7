#include "core/composer/next_change.h"

#include <algorithm>

#include "core/composer/token_values.h"

namespace stampix {

namespace {

CaptionClock ClockOf(TokenKind kind) {
  switch (kind) {
    case TokenKind::kTimeWithSeconds:
      return CaptionClock::kSecond;
    case TokenKind::kTime:
      return CaptionClock::kMinute;
    case TokenKind::kHundredths:
      return CaptionClock::kHundredth;
    case TokenKind::kDirectory:
      return CaptionClock::kNone;
    default:
      return CaptionClock::kDay;
  }
}

}  // namespace

CaptionClock CaptionClockOf(std::u16string_view templateText) {
  // Every token that begins with a shorter one shows a finer or equal unit,
  // so a plain search cannot make the result coarser than the composition.
  CaptionClock finest = CaptionClock::kNone;
  for (const TokenSpec& token : kTokens) {
    if (templateText.find(token.text) != std::u16string_view::npos) {
      finest = std::max(finest, ClockOf(token.kind));
    }
  }
  return finest;
}

std::optional<std::chrono::milliseconds> UntilCaptionChange(std::u16string_view templateText,
                                                            const LocalDateTime& now) {
  using std::chrono::milliseconds;
  // A leap second (60) ends with its minute.
  const long long second = std::clamp(now.second, 0, 59);
  const long long millisecond = std::clamp(now.millisecond, 0, 999);
  const long long intoMinute = second * 1000 + millisecond;
  switch (CaptionClockOf(templateText)) {
    case CaptionClock::kNone:
      return std::nullopt;
    case CaptionClock::kHundredth:
      return milliseconds(10 - millisecond % 10);
    case CaptionClock::kSecond:
      return milliseconds(1000 - millisecond);
    case CaptionClock::kMinute:
      return milliseconds(60000 - intoMinute);
    case CaptionClock::kDay:
      // Local midnight is a whole hour in every offset, and the next whole
      // hour is never later than it.
      return milliseconds(3600000 - (std::clamp(now.minute, 0, 59) * 60000LL + intoMinute));
  }
  return std::nullopt;
}

}  // namespace stampix
