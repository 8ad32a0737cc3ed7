/*
 * Plays the window toolkit with plain variables and logs the main calls, so a test can check both
 * the resulting state and the order of steps. While refuse_ is set, the calls that change or raise
 * the window are still logged but report failure and leave visibility, window state and focus
 * alone.
 */
#include "platform/sim/fake_form_host.h"

namespace stampix {

void FakeFormHost::Log(std::string entry) {
  // The log is optional; without one, only the members record what happened.
  if (log_ != nullptr) log_->Add(std::move(entry));
}

bool FakeFormHost::SetVisible(bool visible) {
  Log(visible ? "host.show" : "host.hide");
  if (refuse_) return false;
  visible_ = visible;
  // A hidden window cannot hold the focus.
  if (!visible) focused_ = false;
  return true;
}

bool FakeFormHost::SetWindowState(WindowState state) {
  Log("host.state" + std::to_string(static_cast<int>(state)));
  if (refuse_) return false;
  state_ = state;
  return true;
}

bool FakeFormHost::BringToFront() {
  ++frontCalls_;
  Log("host.front");
  return !refuse_;
}

bool FakeFormHost::SetFocus() {
  ++focusCalls_;
  Log("host.focus");
  if (refuse_ || !visible_) return false;
  focused_ = true;
  return true;
}

void FakeFormHost::ShowMessageBox(std::u16string_view text, std::u16string_view title) {
  Log("host.messagebox");
  messageBoxes_.push_back({std::u16string(text), std::u16string(title)});
}

void FakeFormHost::Beep() {
  Log("host.beep");
  ++beeps_;
}

std::optional<std::size_t> FakeFormHost::PopUpMenu(std::span<const PopUpMenuItem> items) {
  Log("host.menu");
  // Keeps the check state of the first item for each pop-up; an empty menu counts as unchecked.
  menuPopUps_.push_back(!items.empty() && items[0].checked);
  lastMenu_.assign(items.begin(), items.end());
  // Each pop-up uses up one scripted choice; an exhausted script acts like a menu closed without
  // choosing.
  if (menuScript_.empty()) return std::nullopt;
  const std::optional<std::size_t> choice = menuScript_.front();
  menuScript_.erase(menuScript_.begin());
  return choice;
}

void FakeFormHost::SetTrackPointer(TrackPointer pointer) { pointer_ = pointer; }

void FakeFormHost::EndProcess() {
  Log("host.end");
  // Only a flag is set, so control returns to the caller.
  ended_ = true;
}

}  // namespace stampix
