/*
 * Splits rule entries into find and replacement, and runs them in turn over one bounded copy of
 * the caption.
 */
#include "core/composer/rules.h"

#include "core/composer/replace_all.h"

namespace stampix {

Rule ParseRule(std::u16string_view entry) {
  const std::size_t separator = entry.find(kRuleSeparator);
  // An entry without a separator deletes its matches; one that starts with the separator has an
  // empty find and changes nothing.
  if (separator == std::u16string_view::npos) return {entry, {}};
  // "a>>>b>>>c" finds "a" and writes "b>>>c".
  return {entry.substr(0, separator), entry.substr(separator + kRuleSeparator.size())};
}

std::u16string CleanCaption(std::u16string_view baseCaption,
                            const std::vector<std::u16string>& rules) {
  std::u16string caption(baseCaption.substr(0, kMaxComposedLength + 1));
  TruncateClean(caption, kMaxComposedLength);
  std::u16string scratch;
  for (const std::u16string& entry : rules) {
    const Rule rule = ParseRule(entry);
    ReplaceAllInPlace(caption, rule.find, rule.replacement, scratch);
  }
  return caption;
}

}  // namespace stampix
