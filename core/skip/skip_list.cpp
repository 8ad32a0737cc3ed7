/*
 * Keeps an ordered list of program names and answers membership by a linear search. Entries come
 * in only through Add, so loading a list and toggling one name obey the same rules on blanks,
 * repeats and the limit. Lookups trim their argument first, because the stored entries are trimmed
 * already.
 */
#include "core/skip/skip_list.h"

#include <algorithm>

#include "core/skip/program_name_match.h"

namespace stampix {

bool SkipList::Same(std::u16string_view a, std::u16string_view b) const {
  return SameProgram(a, b, nameCase_);
}

void SkipList::Assign(const std::vector<std::u16string>& programs) {
  programs_.clear();
  for (const std::u16string& program : programs) Add(program);
}

bool SkipList::Contains(std::u16string_view program) const {
  const std::u16string_view name = TrimmedProgramName(program);
  return !name.empty() && std::ranges::any_of(programs_, [&](const std::u16string& entry) {
    return Same(entry, name);
  });
}

bool SkipList::Add(std::u16string_view program) {
  const std::u16string_view name = TrimmedProgramName(program);
  if (name.empty() || Contains(name) || programs_.size() >= kMaxSkippedPrograms) return false;
  programs_.emplace_back(name);
  return true;
}

bool SkipList::Toggle(std::u16string_view program) {
  const std::u16string_view name = TrimmedProgramName(program);
  const auto found = std::ranges::find_if(
      programs_, [&](const std::u16string& entry) { return Same(entry, name); });
  if (!name.empty() && found != programs_.end()) {
    // Add lets no repeat in, so removing the one match is enough to end the skipping.
    programs_.erase(found);
    return false;
  }
  return Add(name);
}

}  // namespace stampix
