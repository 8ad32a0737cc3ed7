#include "core/composer/caption_composer.h"

#include <algorithm>

#include "core/composer/replace_all.h"
#include "core/composer/rules.h"
#include "core/composer/token_values.h"

namespace stampix {

std::u16string ComposeCaption(const CompositionInput& input, ClockSource& clock) {
  std::u16string text;
  // Room for a typical caption so the passes rarely reallocate.
  text.reserve(std::min(kMaxComposedLength, input.templateText.size() + input.baseCaption.size() + 32));
  text.assign(input.templateText.substr(0, kMaxComposedLength + 1));
  TruncateClean(text, kMaxComposedLength);

  std::u16string scratch;
  std::u16string value;
  for (const TokenSpec& token : kTokens) {
    // A token that does not occur needs no reading.
    if (text.find(token.text) == std::u16string::npos) continue;
    FormatTokenValue(token.kind, clock, input.ampm, value);
    ReplaceAllInPlace(text, token.text, value, scratch);
  }

  // Cleaning reads nothing, so it waits until the caption is wanted.
  if (text.find(kCaptionToken) != std::u16string::npos) {
    const std::u16string cleaned =
        input.rules ? CleanCaption(input.baseCaption, *input.rules) : CleanCaption(input.baseCaption, {});
    ReplaceAllInPlace(text, kCaptionToken, cleaned, scratch);
  }
  return text;
}

}  // namespace stampix
