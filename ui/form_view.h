#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ui/events.h"

namespace stampix {

// The pieces of Form1's state that a front end shows in native controls.
enum class FormPart {
  kPresets,          // txtFormat's drop-down list: FormView::SetPresets
  kVersionLabel,     // lblHelp(3): SetVersionLabel
  kTemplateText,     // txtFormat's edit field: SetTemplateText
  kAmPm,             // chkOptions(0): SetAmPm
  kRuleList,         // lstRemove entries and selection: SetRuleList
  kRuleInput,        // txtRemove: SetRuleInput
  kRuleButtons,      // btnRemove(0..3) enabled: SetRuleButtons
  kSpeed,            // shpSpeed width and lblSpeed: SetSpeed
  kTimer,            // Timer1: SetTimer
  kMenuCheck,        // mnuMenu(0) checked: SetMenuCheck
  kSkippedPrograms,  // the window's tooltip: SetSkippedPrograms
};

// Which of btnRemove(0..3) may be pressed.
class RuleButtonStates {
 public:
  void Set(RuleButton button, bool enabled) { enabled_[Slot(button)] = enabled; }
  bool Enabled(RuleButton button) const { return enabled_[Slot(button)]; }

 private:
  static std::size_t Slot(RuleButton button) { return static_cast<std::size_t>(button); }
  std::array<bool, kRuleButtons.size()> enabled_{};
};

// Told by Form1 after it changed a piece of its state, with the piece's new
// value; the front end puts it into its widgets.
//
// Mirroring must not loop back: while the front end writes a value into a
// widget it blocks that widget's change signals (QSignalBlocker, or a guard
// flag around SetWindowText/LB_SETCURSEL on Win32), so that Form1's setters
// and handlers run only for what the user did.
//
// SetTimer: ticks are scheduled by the TickScheduler, which a SchedulingView
// (ui/tick_scheduler.h) in front of the window hands it to; a window has no
// timer of its own and leaves SetTimer as it is.
class FormView {
 public:
  virtual ~FormView() = default;
  virtual void SetPresets(std::span<const std::u16string_view> presets) = 0;
  virtual void SetVersionLabel(const std::u16string& label) = 0;
  virtual void SetTemplateText(const std::u16string& text) = 0;
  // Form1::AmPmValue(): 0 unchecked, 1 checked, 2 grayed.
  virtual void SetAmPm(int value) = 0;
  // selection -1: none.
  virtual void SetRuleList(std::span<const std::u16string> entries, int selection) = 0;
  virtual void SetRuleInput(const std::u16string& text) = 0;
  virtual void SetRuleButtons(const RuleButtonStates& states) = 0;
  // shpSpeed's width in twips and lblSpeed's text.
  virtual void SetSpeed(float barWidth, const std::u16string& readout) = 0;
  virtual void SetTimer(bool /*enabled*/, std::int32_t /*intervalMs*/) {}
  virtual void SetMenuCheck(bool checked) = 0;
  virtual void SetSkippedPrograms(const std::u16string& note) = 0;
};

}  // namespace stampix
