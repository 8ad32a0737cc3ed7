#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stampix {

inline constexpr std::u16string_view kRuleSeparator = u">>>";

// The rule list holds at most this many entries: the editor refuses more,
// the settings load reads no more.
inline constexpr int kRuleListLimit = 100;

// One entry of the rule list, split at its first separator. A remove rule
// has an empty replacement.
struct Rule {
  std::u16string_view find;
  std::u16string_view replacement;
};

// The views point into entry.
Rule ParseRule(std::u16string_view entry);

// Applies the rules in list order, each to the result of the one before.
std::u16string CleanCaption(std::u16string_view baseCaption,
                            const std::vector<std::u16string>& rules);

}  // namespace stampix
