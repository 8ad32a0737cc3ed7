#include "ui/rule_list_editor.h"

#include <utility>

namespace stampix {

RuleEdit RuleListEditor::Add() {
  if (entries_.size() >= static_cast<std::size_t>(kRuleListLimit)) return RuleEdit::kTooMany;
  if (input_.empty()) return RuleEdit::kBeep;
  entries_.push_back(std::move(input_));
  Select(static_cast<int>(entries_.size()) - 1);
  // The move above leaves input_ in an unspecified state, so it is emptied explicitly.
  input_.clear();
  return RuleEdit::kChanged;
}

std::optional<RuleButton> RuleListEditor::ButtonForKey(VirtualKey key) {
  if (key == VirtualKey::kDelete) return RuleButton::kDelete;
  return std::nullopt;
}

RuleEdit RuleListEditor::Delete() {
  if (selection_ == -1) return RuleEdit::kNothing;
  entries_.erase(entries_.begin() + selection_);
  // The old index may now lie past the end. Deleting B from A, B, C selects A.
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
  // Without the -1 test, no selection in a list of two would pass (-1 < 1) and index before the
  // start.
  if (i == -1 || i >= n - 1) return RuleEdit::kNothing;
  std::swap(entries_[i], entries_[i + 1]);
  Select(i + 1);
  return RuleEdit::kChanged;
}

RuleEdit RuleListEditor::Click(RuleButton button) {
  switch (button) {
    case RuleButton::kAdd:
      return Add();
    case RuleButton::kDelete:
      return Delete();
    case RuleButton::kMoveUp:
      return MoveUp();
    case RuleButton::kMoveDown:
      return MoveDown();
    default:
      return RuleEdit::kNothing;
  }
}

void RuleListEditor::SelectionClicked() {
  const int i = selection_;
  const int n = static_cast<int>(entries_.size());
  enabled_[IndexOf(RuleButton::kDelete)] = i != -1;
  enabled_[IndexOf(RuleButton::kMoveUp)] = i > 0;
  enabled_[IndexOf(RuleButton::kMoveDown)] = i != -1 && i < n - 1;
}

bool RuleListEditor::Select(int index) {
  if (index < -1 || index >= static_cast<int>(entries_.size())) return false;
  selection_ = index;
  SelectionClicked();
  return true;
}

bool RuleListEditor::ButtonEnabled(RuleButton button) const {
  const std::size_t index = IndexOf(button);
  return index < enabled_.size() && enabled_[index];
}

}  // namespace stampix
