#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/skip/program_names.h"

namespace stampix {

inline constexpr std::size_t kMaxSkippedPrograms = 100;

// The programs whose windows are never stamped, in the order they were
// added. Entries are trimmed; empty ones and repeats are dropped; at most
// kMaxSkippedPrograms are kept.
class SkipList {
 public:
  explicit SkipList(NameCase nameCase) : nameCase_(nameCase) {}

  // Replaces the whole list, cleaned as above (the stored list on start-up).
  void Assign(const std::vector<std::u16string>& programs);
  bool Contains(std::u16string_view program) const;
  // Adds the program, or removes it when it is there. Returns whether it is
  // skipped afterwards. An empty name, or one past the limit, changes nothing.
  bool Toggle(std::u16string_view program);
  const std::vector<std::u16string>& Programs() const { return programs_; }

 private:
  bool Same(std::u16string_view a, std::u16string_view b) const;
  bool Add(std::u16string_view program);

  NameCase nameCase_;
  std::vector<std::u16string> programs_;
};

}  // namespace stampix
