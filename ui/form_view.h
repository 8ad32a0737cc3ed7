#pragma once

namespace stampix {

// The pieces of Form1's state that a front end shows in native controls.
enum class FormPart {
  kPresets,          // txtFormat's drop-down list: Form1::Presets()
  kVersionLabel,     // lblHelp(3): Form1::VersionLabel()
  kTemplateText,     // txtFormat's edit field: Form1::FormatText()
  kAmPm,             // chkOptions(0): Form1::AmPmValue()
  kRuleList,         // lstRemove entries and selection: RuleEntries(), RuleSelection()
  kRuleInput,        // txtRemove: Form1::RuleInputText()
  kRuleButtons,      // btnRemove(0..3) enabled: Form1::RuleButtonEnabled(i)
  kSpeed,            // shpSpeed width and lblSpeed: SpeedBarWidth(), SpeedReadout()
  kTimer,            // Timer1: TimerEnabled(), TimerInterval()
  kMenuCheck,        // mnuMenu(0) checked: Form1::DisableChecked()
  kSkippedPrograms,  // the window's tooltip: Form1::SkippedProgramsNote()
};

// Told by Form1 after it changed a piece of its state; the front end re-reads
// that piece through Form1's getters and puts it into its widgets.
//
// Mirroring must not loop back: while the front end writes a value into a
// widget it blocks that widget's change signals (QSignalBlocker, or a guard
// flag around SetWindowText/LB_SETCURSEL on Win32), so that Form1's setters
// and handlers run only for what the user did.
//
// kTimer: the front end (re)starts its native periodic timer with
// TimerInterval() milliseconds while TimerEnabled(), and stops it otherwise;
// each expiry calls Form1::Timer1_Timer(). Both front ends put a SchedulingView
// (ui/tick_scheduler.h) in between instead, which hands kTimer to the event-driven
// TickScheduler.
class FormView {
 public:
  virtual ~FormView() = default;
  virtual void Changed(FormPart part) = 0;
};

}  // namespace stampix
