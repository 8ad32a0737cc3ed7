#include "ui/rule_list_editor.h"

#include <utility>

namespace stampix {

RuleEdit RuleListEditor::Add() {
  if (entries_.size() >= static_cast<std::size_t>(kRuleListLimit)) return RuleEdit::kTooMany;
  if (input_.empty()) return RuleEdit::kBeep;
  entries_.push_back(std::move(input_));
  Select(static_cast<int>(entries_.size()) - 1);
  input_.clear();
  return RuleEdit::kChanged;
}

RuleEdit RuleListEditor::Delete() {
  if (selection_ == -1) return RuleEdit::kNothing;
  entries_.erase(entries_.begin() + selection_);
  selection_ = -1;
  // An emptied list keeps its button states; delete then does nothing.
  if (!entries_.empty()) Select(0);
  return RuleEdit::kChanged;
}

RuleEdit RuleListEditor::MoveUp() {
  const int i = selection_;
  if (i <= 0) return RuleEdit::kNothing;
  std::swap(entries_[i - 1], entries_[i]);
  Select(i - 1);
  return RuleEdit::kChanged;
}

RuleEdit RuleListEditor::MoveDown() {
  const int i = selection_;
  const int n = static_cast<int>(entries_.size());
  if (i == -1 || i >= n - 1) return RuleEdit::kNothing;
  std::swap(entries_[i], entries_[i + 1]);
  Select(i + 1);
  return RuleEdit::kChanged;
}

RuleEdit RuleListEditor::Click(std::int16_t index) {
  switch (index) {
    case 0:
      return Add();
    case 1:
      return Delete();
    case 2:
      return MoveUp();
    case 3:
      return MoveDown();
    default:
      return RuleEdit::kNothing;
  }
}

void RuleListEditor::SelectionClicked() {
  const int i = selection_;
  const int n = static_cast<int>(entries_.size());
  enabled_[1] = i != -1;
  enabled_[2] = i > 0;
  enabled_[3] = i != -1 && i < n - 1;
}

bool RuleListEditor::Select(int index) {
  if (index < -1 || index >= static_cast<int>(entries_.size())) return false;
  selection_ = index;
  SelectionClicked();
  return true;
}

bool RuleListEditor::ButtonEnabled(int index) const {
  if (index < 0 || index >= static_cast<int>(enabled_.size())) return false;
  return enabled_[static_cast<std::size_t>(index)];
}

}  // namespace stampix
