#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/composer/surroundings.h"

namespace stampix {

// Everything one composition depends on besides the clock.
struct CompositionInput {
  std::u16string_view templateText;
  std::u16string_view baseCaption;
  const std::vector<std::u16string>* rules;  // may be null: no rules
  bool ampm;
};

// Cleans the base caption with the rules, replaces the template's tokens in
// their fixed order and the cleaned caption last. Reads the clock once if
// any time or date token occurs in the template, not at all otherwise.
std::u16string ComposeCaption(const CompositionInput& input, Surroundings& clock);

}  // namespace stampix
