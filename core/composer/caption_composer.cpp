#include "core/composer/caption_composer.h"

#include <algorithm>
#include <bitset>
#include <optional>

#include "core/composer/replace_all.h"
#include "core/composer/rules.h"
#include "core/composer/token_values.h"

namespace stampix {
namespace {

// The ASCII characters that follow a '$' somewhere in text. A token whose
// second character is missing cannot occur, which spares most scans.
std::bitset<128> CharactersAfterDollar(std::u16string_view text) {
  std::bitset<128> found;
  for (std::size_t pos = text.find(u'$'); pos != std::u16string_view::npos && pos + 1 < text.size();
       pos = text.find(u'$', pos + 1)) {
    if (text[pos + 1] < 128) found.set(text[pos + 1]);
  }
  return found;
}

}  // namespace

std::u16string ComposeCaption(const CompositionInput& input, Surroundings& clock) {
  std::u16string text;
  // Room for a typical caption so the passes rarely reallocate.
  text.reserve(
      std::min(kMaxComposedLength, input.templateText.size() + input.baseCaption.size() + 32));
  text.assign(input.templateText.substr(0, kMaxComposedLength + 1));
  TruncateClean(text, kMaxComposedLength);

  std::u16string scratch;
  std::u16string value;
  // Taken when the first clock token is met, then shared by all: a date
  // and a time from two readings could straddle midnight.
  std::optional<LocalDateTime> now;
  std::bitset<128> afterDollar = CharactersAfterDollar(text);
  for (const TokenSpec& token : kTokens) {
    // A token that does not occur needs no reading.
    if (!afterDollar.test(token.text[1]) || text.find(token.text) == std::u16string::npos) continue;
    if (ReadsClock(token.kind)) {
      if (!now) now = clock.Now();
      FormatClockToken(token.kind, *now, clock.Locale(), input.ampm, value);
    } else {
      FormatDirectoryToken(clock.CurrentDirectory(), value);
    }
    ReplaceAllInPlace(text, token.text, value, scratch);
    afterDollar = CharactersAfterDollar(text);
  }

  // Cleaning reads nothing, so it waits until the caption is wanted.
  if (afterDollar.test(kCaptionToken[1]) && text.find(kCaptionToken) != std::u16string::npos) {
    const std::u16string cleaned = input.rules ? CleanCaption(input.baseCaption, *input.rules)
                                               : CleanCaption(input.baseCaption, {});
    ReplaceAllInPlace(text, kCaptionToken, cleaned, scratch);
  }
  return text;
}

}  // namespace stampix
