/*
 * Keeps the list of program names and answers whether a name is on it. Assign and Toggle both
 * insert through Add, which trims and refuses empty names, repeats and names past the limit, so
 * the stored entries are trimmed and distinct under Same. That is why a lookup trims just the name
 * it was given.
 */
#include "core/skip/skip_list.h"

#include <algorithm>

namespace stampix {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The result points into the caller's characters and lives no longer than they do; Add makes the
// copy.
std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Program names compare without regard to ASCII case only: Windows' own file
// name comparison folds more, but image names of real programs are ASCII.
char16_t Folded(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

bool SkipList::Same(std::u16string_view a, std::u16string_view b) const {
  if (nameCase_ == NameCase::kSensitive) return a == b;
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return Folded(x) == Folded(y); });
}

void SkipList::Assign(const std::vector<std::u16string>& programs) {
  // The argument must not be the reference from Programs(), which this would empty before the
  // loop.
  programs_.clear();
  for (const std::u16string& program : programs) Add(program);
}

bool SkipList::Contains(std::u16string_view program) const {
  const std::u16string_view name = Trimmed(program);
  return !name.empty() && std::ranges::any_of(programs_, [&](const std::u16string& entry) {
    return Same(entry, name);
  });
}

bool SkipList::Add(std::u16string_view program) {
  const std::u16string_view name = Trimmed(program);
  if (name.empty() || Contains(name) || programs_.size() >= kMaxSkippedPrograms) return false;
  programs_.emplace_back(name);
  return true;
}

bool SkipList::Toggle(std::u16string_view program) {
  const std::u16string_view name = Trimmed(program);
  const auto found = std::ranges::find_if(
      programs_, [&](const std::u16string& entry) { return Same(entry, name); });
  if (!name.empty() && found != programs_.end()) {
    programs_.erase(found);
    return false;
  }
  // On a full list a new name gives false here, which is also the answer to whether it is skipped
  // now.
  return Add(name);
}

}  // namespace stampix
