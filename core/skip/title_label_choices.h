#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/skip/program_names.h"

namespace stampix {

inline constexpr std::size_t kMaxLabelChoices = 100;

// What the user chose for the time label over one program's title bar.
enum class LabelChoice {
  kAsDetected,  // shown where the window draws its own title bar
  kShown,       // always, over the window manager's title bar too
  kHidden,      // never
};

// Whether a window gets the label: the user's choice, else what it says of
// its title bar.
constexpr bool LabelShows(LabelChoice choice, bool drawsOwnTitleBar) {
  switch (choice) {
    case LabelChoice::kShown:
      return true;
    case LabelChoice::kHidden:
      return false;
    case LabelChoice::kAsDetected:
      break;
  }
  return drawsOwnTitleBar;
}

// The programs whose label the user forced on or off, each in the order
// chosen. A program is in one list at most. Names are trimmed; empty ones
// and repeats are dropped; each list keeps at most kMaxLabelChoices.
class TitleLabelChoices {
 public:
  explicit TitleLabelChoices(NameCase nameCase) : nameCase_(nameCase) {}

  // Replaces both lists (the stored ones on start-up); a program in both
  // keeps the first list's choice.
  void Assign(const std::vector<std::u16string>& shown, const std::vector<std::u16string>& hidden);
  LabelChoice ChoiceFor(std::u16string_view program) const;
  // Forces the label on (shown) or off for the program. An empty name, or
  // one past the limit, changes nothing; returns whether the choice holds.
  bool Choose(std::u16string_view program, bool shown);
  const std::vector<std::u16string>& Shown() const { return shown_; }
  const std::vector<std::u16string>& Hidden() const { return hidden_; }

 private:
  bool Same(std::u16string_view a, std::u16string_view b) const;
  void Remove(std::vector<std::u16string>& list, std::u16string_view name);
  bool Add(std::vector<std::u16string>& list, std::u16string_view name);

  NameCase nameCase_;
  std::vector<std::u16string> shown_;
  std::vector<std::u16string> hidden_;
};

}  // namespace stampix
