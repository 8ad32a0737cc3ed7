#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/composer/rules.h"
#include "ui/events.h"

namespace stampix {

inline constexpr std::u16string_view kTooManyItemsText = u"Too Many Items!!! You must delete some";
inline constexpr std::u16string_view kTooManyItemsTitle = u"Stampix";

// What an edit asks of the window around the editor.
enum class RuleEdit {
  kNothing,  // the condition did not hold
  kChanged,  // the list changed: txtFormat_Change must follow
  kBeep,     // add with an empty input
  kTooMany,  // add on a full list: the message box
};

// lstRemove, its selection, txtRemove and the enabled states of btnRemove.
class RuleListEditor {
 public:
  RuleEdit Add();
  RuleEdit Delete();
  RuleEdit MoveUp();
  RuleEdit MoveDown();
  // btnRemove_Click(Index); a value that names no button does nothing.
  RuleEdit Click(RuleButton button);

  // The button a key pressed on the list stands for: Delete for delete.
  static std::optional<RuleButton> ButtonForKey(VirtualKey key);

  // The selection changed: sets the delete and move buttons.
  void SelectionClicked();
  // Sets the selection and raises the click; -1 clears it. An index outside
  // the list does nothing and returns false.
  bool Select(int index);
  // Appends without selecting or releasing anything: the settings load.
  void AppendLoaded(std::u16string entry) { entries_.push_back(std::move(entry)); }

  void SetInput(std::u16string text) { input_ = std::move(text); }

  const std::vector<std::u16string>& Entries() const { return entries_; }
  int Selection() const { return selection_; }
  const std::u16string& Input() const { return input_; }
  // False for a value that names no button.
  bool ButtonEnabled(RuleButton button) const;

 private:
  std::vector<std::u16string> entries_;
  int selection_ = -1;
  std::u16string input_;
  // Add is always on; delete, up and down wait for a selection.
  std::array<bool, kRuleButtons.size()> enabled_{true, false, false, false};
};

}  // namespace stampix
