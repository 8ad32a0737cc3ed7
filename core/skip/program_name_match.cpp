/*
 * Normalises and compares program names: trimming strips blanks at both ends, and comparison is
 * exact or folds ASCII capitals, unit by unit and without building new strings.
 */
#include "core/skip/program_name_match.h"

#include <algorithm>

namespace stampix {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

char16_t Folded(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

std::u16string_view TrimmedProgramName(std::u16string_view name) {
  while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
  // Still a view into the caller's text, so it must not outlive it; a name of blanks alone comes
  // back empty.
  return name;
}

bool SameProgram(std::u16string_view a, std::u16string_view b, NameCase nameCase) {
  if (nameCase == NameCase::kSensitive) return a == b;
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return Folded(x) == Folded(y); });
}

}  // namespace stampix
