/*
 * Holds two ordered lists of program names, one forced on and one forced off, and finds a
 * program's choice by searching them in turn. Both Assign and Choose insert through Add, which
 * checks only the list it is given. Keeping a program out of the other list is therefore up to
 * them: Assign looks the name up first, Choose removes it.
 */
#include "core/skip/title_label_choices.h"

#include <algorithm>

#include "core/skip/program_name_match.h"

namespace stampix {

bool TitleLabelChoices::Same(std::u16string_view a, std::u16string_view b) const {
  return SameProgram(a, b, nameCase_);
}

void TitleLabelChoices::Assign(const std::vector<std::u16string>& shown,
                               const std::vector<std::u16string>& hidden) {
  shown_.clear();
  hidden_.clear();
  for (const std::u16string& program : shown) Add(shown_, TrimmedProgramName(program));
  for (const std::u16string& program : hidden) {
    const std::u16string_view name = TrimmedProgramName(program);
    // The shown list is filled by now, so a name found there is passed over here.
    if (ChoiceFor(name) == LabelChoice::kAsDetected) Add(hidden_, name);
  }
}

LabelChoice TitleLabelChoices::ChoiceFor(std::u16string_view program) const {
  const std::u16string_view name = TrimmedProgramName(program);
  if (name.empty()) return LabelChoice::kAsDetected;
  const auto in = [&](const std::vector<std::u16string>& list) {
    return std::ranges::any_of(list,
                               [&](const std::u16string& entry) { return Same(entry, name); });
  };
  if (in(shown_)) return LabelChoice::kShown;
  if (in(hidden_)) return LabelChoice::kHidden;
  return LabelChoice::kAsDetected;
}

bool TitleLabelChoices::Choose(std::u16string_view program, bool shown) {
  const std::u16string_view name = TrimmedProgramName(program);
  if (name.empty()) return false;
  const LabelChoice wanted = shown ? LabelChoice::kShown : LabelChoice::kHidden;
  // Tested before the limit, so repeating a choice succeeds even when its list is full.
  if (ChoiceFor(name) == wanted) return true;
  std::vector<std::u16string>& to = shown ? shown_ : hidden_;
  // Must come before Remove, or a refused change would lose the old choice: with 100 programs
  // hidden, hiding one that is shown returns false and it stays shown.
  if (to.size() >= kMaxLabelChoices) return false;
  Remove(shown ? hidden_ : shown_, name);
  return Add(to, name);
}

void TitleLabelChoices::Remove(std::vector<std::u16string>& list, std::u16string_view name) {
  std::erase_if(list, [&](const std::u16string& entry) { return Same(entry, name); });
}

bool TitleLabelChoices::Add(std::vector<std::u16string>& list, std::u16string_view name) {
  if (name.empty() || list.size() >= kMaxLabelChoices) return false;
  if (std::ranges::any_of(list, [&](const std::u16string& entry) { return Same(entry, name); })) {
    return false;
  }
  list.emplace_back(name);
  return true;
}

}  // namespace stampix
