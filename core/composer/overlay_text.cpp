#include "core/composer/overlay_text.h"

#include <string_view>

#include "core/composer/token_values.h"

namespace stampix {
namespace {

// Blanks, punctuation and symbols that join a caption to the rest. A '$'
// opens the next token and is never taken with the caption.
bool IsSeparator(char16_t c) {
  if (c == u'$') return false;
  if (c < 0x80) {
    const bool alphanumeric =
        (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    return !alphanumeric;
  }
  // Latin-1 punctuation, general punctuation (bullets, curly quotes,
  // dashes), arrows and other symbols, CJK punctuation.
  return (c >= 0xA0 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x2BFF) ||
         (c >= 0x3000 && c <= 0x303F);
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0xA0 || c == 0x3000; }

// The template with every caption token taken out. Between two other parts
// the separators before the caption stay, so that the parts stay apart; at
// either end of the template the caption goes with everything up to the
// end and the separators after it.
std::u16string WithoutCaption(std::u16string_view templateText) {
  std::u16string text(templateText);
  for (std::size_t pos = text.find(kCaptionToken); pos != std::u16string::npos;
       pos = text.find(kCaptionToken, pos)) {
    // "$$c" is a dollar sign and the caption: the first '$' stays.
    std::size_t begin = pos;
    while (begin > 0 && IsSeparator(text[begin - 1])) --begin;
    std::size_t end = pos + kCaptionToken.size();
    while (end < text.size() && IsSeparator(text[end])) ++end;
    const bool atStart = begin == 0;
    const bool atEnd = end == text.size();
    if (atStart || atEnd) {
      text.erase(begin, end - begin);
      pos = begin;
    } else {
      text.erase(pos, end - pos);
    }
  }
  return text;
}

std::u16string TrimBlanks(std::u16string text) {
  std::size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  std::size_t end = text.size();
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::u16string ComposeOverlayText(const CompositionInput& input, Surroundings& clock) {
  const std::u16string templateText = WithoutCaption(input.templateText);
  // A caption token made only by the removal ("$$cc") still shows no caption.
  CompositionInput rest = input;
  rest.templateText = templateText;
  rest.baseCaption = u"";
  return TrimBlanks(ComposeCaption(rest, clock));
}

}  // namespace stampix
