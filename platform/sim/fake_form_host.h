#pragma once

#include <string>
#include <vector>

#include "platform/form_host.h"
#include "platform/sim/call_log.h"
#include "ui/events.h"

namespace stampix {

// A window that keeps its visibility and state in variables, answers the
// pop-up menu from a script and records what it was asked to do.
class FakeFormHost final : public FormHost {
 public:
  explicit FakeFormHost(CallLog* log = nullptr, WindowHandle handle = 0x5150)
      : log_(log), handle_(handle) {}

  bool IsVisible() override { return visible_; }
  bool SetVisible(bool visible) override;
  WindowState GetWindowState() override { return state_; }
  bool SetWindowState(WindowState state) override;
  bool BringToFront() override;
  bool SetFocus() override;
  void ShowMessageBox(std::u16string_view text, std::u16string_view title) override;
  void Beep() override;
  std::optional<std::size_t> PopUpMenu(std::span<const PopUpMenuItem> items) override;
  void SetTrackPointer(TrackPointer pointer) override;
  WindowHandle FormWindowHandle() override { return handle_; }
  void EndProcess() override;

  // What the user does to the window, without raising any handler.
  void UserSetsState(WindowState state) { state_ = state; }
  // Every show, state, front and focus request is refused.
  void RefuseWindowRequests(bool refuse) { refuse_ = refuse; }
  // The indices the next pop-ups return, first first, nullopt for none; none
  // once the script is used up.
  void ScriptMenu(std::vector<std::optional<std::size_t>> choices) {
    menuScript_ = std::move(choices);
  }
  // The same by the described items mnuMenu(0..2).
  void ScriptMenu(const std::vector<std::optional<MenuItem>>& choices) {
    menuScript_.clear();
    for (const std::optional<MenuItem>& choice : choices) {
      menuScript_.push_back(choice ? std::optional<std::size_t>(IndexOf(*choice)) : std::nullopt);
    }
  }

  struct MessageBoxCall {
    std::u16string text;
    std::u16string title;
  };
  const std::vector<MessageBoxCall>& messageBoxes() const { return messageBoxes_; }
  int beeps() const { return beeps_; }
  // Whether "&Disable" was checked, for each pop-up so far.
  const std::vector<bool>& menuPopUps() const { return menuPopUps_; }
  // The items of the last pop-up.
  const std::vector<PopUpMenuItem>& lastMenu() const { return lastMenu_; }
  TrackPointer trackPointer() const { return pointer_; }
  int focusCalls() const { return focusCalls_; }
  int frontCalls() const { return frontCalls_; }
  bool focused() const { return focused_; }
  bool ended() const { return ended_; }

 private:
  void Log(std::string entry);

  CallLog* log_;
  WindowHandle handle_;
  bool visible_ = false;
  WindowState state_ = WindowState::kNormal;
  bool refuse_ = false;
  std::vector<std::optional<std::size_t>> menuScript_;
  std::vector<MessageBoxCall> messageBoxes_;
  int beeps_ = 0;
  std::vector<bool> menuPopUps_;
  std::vector<PopUpMenuItem> lastMenu_;
  TrackPointer pointer_ = TrackPointer::kDefault;
  int focusCalls_ = 0;
  int frontCalls_ = 0;
  bool focused_ = false;
  bool ended_ = false;
};

}  // namespace stampix
