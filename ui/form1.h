#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/composer/surroundings.h"
#include "core/recovery/caption_record.h"
#include "core/skip/program_names.h"
#include "core/skip/title_bars.h"
#include "core/skip/title_label_choices.h"
#include "core/tracker/window_text.h"
#include "platform/autostart.h"
#include "platform/form_host.h"
#include "platform/instance_check.h"
#include "platform/notices.h"
#include "platform/notify_area.h"
#include "platform/settings_store.h"
#include "ui/events.h"
#include "ui/form_view.h"
#include "ui/icon_switch.h"
#include "ui/notice_board.h"

namespace stampix {

class EarlierStamps;
class TargetObserver;
class TitleTracker;

// Everything Form1 talks to. The references must outlive the Form1.
struct FormServices {
  WindowText& windowText;
  Surroundings& clock;
  SettingsStore& settings;
  NotifyArea& notifyArea;
  FormHost& host;
  InstanceCheck& instanceCheck;
  // Whether the icon is shown; anything but kIcon runs without it.
  IconMode iconMode = IconMode::kIcon;
  // The user's decimal separator for the speed readout.
  std::u16string decimalSeparator = u".";
  FormView* view = nullptr;
  // How the platform names the program of a window, and compares the names;
  // without one no program can be skipped.
  ProgramNames* programNames = nullptr;
  NameCase programNameCase = NameCase::kSensitive;
  // What windows say of their title bars, where the platform can show the
  // time over a title bar; without it (or without programNames) the menu
  // offers no title label entries.
  TitleBars* titleBars = nullptr;
  // Starting at login; without one the menu's entry is disabled.
  Autostart* autostart = nullptr;
  // The desktop's notifications; without them notices come as the options
  // window or a message box.
  Notices* notices = nullptr;
  // Where the options are kept, as the user would look for them (a path).
  std::u16string settingsName{};
  // The tracker's steady clock; empty: std::chrono::steady_clock.
  std::function<std::chrono::steady_clock::time_point()> steadyClock = {};
};

// The options window: owns all live state of the program and carries every
// handler. Front ends only bind native controls and events to it.
//
// Binding, in order:
//  1. Build the window hidden from ui/layout.h and the Session of
//     app/session.h, which constructs Form1; bind to Session::form(); call
//     Session::Start(), which runs Form_Load(). If it returns false (another
//     instance ran and has been asked to show itself), end the process at
//     once with exit code 0 without showing anything or entering the event
//     loop.
//  2. Otherwise enter the event loop. Form_Load has already told the view
//     every FormPart; keep mirroring through FormView's setters.
//  3. Native events -> calls:
//       txtFormat edit text typed            SetFormatText(text)
//       txtFormat preset chosen from list    ChoosePreset(index)
//       chkOptions(0) clicked                SetAmPmValue(newValue)
//       window minimized/maximized/restored  Form_Resize()
//       txtRemove text edited                SetRuleInputText(text)
//       txtRemove key typed (character)      txtRemove_KeyPress(code); drop
//                                            the key when code comes back
//                                            KeyChar::kNone
//       btnRemove(i) clicked                 btnRemove_Click(i)
//       lstRemove selection changed by user  SetRuleSelection(index)
//       lstRemove double click               lstRemove_DblClick()
//       lstRemove key down                   lstRemove_KeyDown(vk); drop the
//                                            key when it returns true
//       picSpeed press/move/release          picSpeed_MouseDown/Move/Up with
//                                            the MouseButtons and ShiftKeys
//                                            held, X/Y in twips inside the
//                                            track's border; grab the mouse
//                                            for the whole drag
//       picSpeed key down                    picSpeed_KeyDown(vk, shift)
//       native timer expiry                  Timer1_Timer()
//       tray callback                        Msghook1_Message(click)
//       a tray host that draws the menu      TrayMenuNow() as it is about to
//       itself (no pop-up of ours)           show it, TrayMenuChosen(i) for
//                                            the item chosen
//       notification area made anew          TrayRecreated()
//       close request (any origin)           Form_QueryUnload(cancel, origin)
//     The argument types are those of ui/events.h.
//  4. Never call a handler from inside a mirror update (see FormView). The
//     setters for user edits do not report the piece the user just edited
//     back to the view (the widget already shows it); pieces that change as
//     a consequence (button states, the timer) are reported. The AM/PM value
//     is reported on every change, so a check box that does not tick itself
//     still follows the click.
//  5. Form1 starts with Timer1 enabled at 250 ms but the TickScheduler plans
//     ticks only once Form_Load reports the timer (FormView::SetTimer), so no
//     tick runs before start-up has finished.
class Form1 {
 public:
  explicit Form1(FormServices services);
  ~Form1();
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // --- Lifecycle -----------------------------------------------------------
  // Start-up. Returns false for a second launch, which has left the show
  // request and must end now.
  bool Form_Load();
  // Presets, version label, then the stored options. Called by Form_Load.
  void StartData();
  // Any request to close the window. Never refuses (Cancel is left as it
  // came); ends with FormHost::EndProcess(). Runs its steps once: a request
  // that arrives after (or during) the first does nothing.
  void Form_QueryUnload(std::int16_t& Cancel, UnloadMode Mode);
  bool Unloaded() const;
  // False after a start-up whose settings load failed: the options are the
  // defaults and the shut-down will not save them.
  bool StoredOptionsRead() const;
  // The run's notices: the welcome and the failures the user must learn of.
  NoticeBoard& Notices();
  void Form_Resize();

  // --- Template and AM/PM --------------------------------------------------
  void txtFormat_Change();
  void chkOptions_Click(std::int16_t Index);
  // The user typed in txtFormat (or the program set it): raises
  // txtFormat_Change.
  void SetFormatText(std::u16string text);
  // The user picked preset `index` (0-based) from the drop-down: the text
  // changes without raising txtFormat_Change. Out-of-range indices do nothing.
  void ChoosePreset(int index);
  // 0 unchecked, 1 checked, 2 grayed. When the value changes: reports
  // FormPart::kAmPm, then raises chkOptions_Click(0).
  void SetAmPmValue(int value);

  // --- Rule list editor ----------------------------------------------------
  void btnRemove_Click(RuleButton Index);
  void lstRemove_Click();
  void lstRemove_DblClick();
  // A key pressed on the list: Delete removes the selected rule as the
  // delete button does. Returns whether the key was taken.
  bool lstRemove_KeyDown(VirtualKey KeyCode);
  void txtRemove_KeyPress(KeyChar& KeyAscii);
  void SetRuleInputText(std::u16string text);
  // -1 for none; raises lstRemove_Click. Out-of-range indices do nothing.
  void SetRuleSelection(int index);

  // --- Speed slider ----------------------------------------------------------
  void picSpeed_MouseDown(MouseButtons Button, ShiftKeys Shift, float X, float Y);
  void picSpeed_MouseMove(MouseButtons Button, ShiftKeys Shift, float X, float Y);
  void picSpeed_MouseUp(MouseButtons Button, ShiftKeys Shift, float X, float Y);
  void picSpeed_KeyDown(VirtualKey KeyCode, ShiftKeys Shift);

  // --- Ticks, tray and menu ------------------------------------------------
  // One tracker tick, then the show-request poll.
  void Timer1_Timer();
  // The hook event: a click on the icon.
  void Msghook1_Message(TrayClick click);
  void mnuMenu_Click(MenuItem Index);
  // The notification area was made anew and has forgotten the icon (the
  // taskbar restarted, another tray host took over): an instance that shows
  // its icon adds it again, with the picture and tip of the current stamping
  // state. Without icon nothing happens.
  void TrayRecreated();
  // The tray menu as it stands now: Disable, Options, Exit and, where the
  // platform offers them, a separator, "Don't stamp <program>" for the
  // program in front at this call, the time over its title bar and over
  // title bars at all, and "Start at &login" (read afresh). What
  // the pop-up shows, and what a tray host that draws the menu itself gets.
  std::vector<PopUpMenuItem> TrayMenuNow();
  // The item at index of the menu TrayMenuNow built last was chosen.
  // Separators, disabled and unknown items do nothing.
  void TrayMenuChosen(std::size_t index);
  // For an instance that runs without icon only because there was no
  // notification area at start: shows the icon from now on, as start-up
  // would have.
  void StartShowingIcon();
  // A second launch's show request came through the instance check's own
  // channel: the window is shown, restored, raised and focused, as the
  // poll does for one found in the store.
  void ShowRequested();

  // Reports the tracker's targets to observer from now on (null for none),
  // e.g. the caption journal that lets the next start undo a killed run's
  // stamps. Set before Form_Load.
  void SetTargetObserver(TargetObserver* observer);
  // Not owned; may be null. Stamps an earlier run left that windows may
  // hand back: each is taken as the own caption it stood for.
  void SetEarlierStamps(const EarlierStamps* earlier);
  // What a stamp written now is composed from, minus the clock.
  StampInputs CurrentStampInputs() const;

  // The composed caption for templ with the current base caption, rules and
  // AM/PM option.
  std::u16string FixString(const std::u16string& templ);

  // --- State the front end mirrors ------------------------------------------
  std::span<const std::u16string_view> Presets() const;
  const std::u16string& VersionLabel() const;
  const std::u16string& FormatText() const;
  int AmPmValue() const;
  const std::vector<std::u16string>& RuleEntries() const;
  int RuleSelection() const;
  const std::u16string& RuleInputText() const;
  bool RuleButtonEnabled(RuleButton button) const;
  // shpSpeed's width in twips.
  float SpeedBarWidth() const;
  const std::u16string& SpeedReadout() const;
  // picSpeed's tag: "1" while a drag runs, "0" after one, "" before any.
  const std::u16string& SpeedTag() const;
  bool TimerEnabled() const;
  std::int32_t TimerInterval() const;
  bool DisableChecked() const;
  bool ShowIcon() const;
  // The programs whose windows are never stamped, in the order added.
  const std::vector<std::u16string>& SkippedPrograms() const;
  // "Not stamped: a, b" for the options window; empty while none is skipped.
  std::u16string SkippedProgramsNote() const;
  const TitleTracker& Tracker() const;

  // Whether the time is shown over title bars at all (the menu's switch).
  bool TitleLabelsOn() const;
  // The user's choice for the label over window's title bar, by its
  // program; kAsDetected where the platform names no programs.
  LabelChoice TitleLabelChoiceFor(WindowHandle window);
  // The programs whose label the user forced on, and off.
  const TitleLabelChoices& LabelChoices() const;

 private:
  // The left click's and "&Disable"'s switch: releases the target when off.
  void SwitchStamping();
  // The tray menu at the pointer, through TrayMenuNow and TrayMenuChosen.
  void PopUpTrayMenu();
  void ToggleSkipped(const std::u16string& program);
  void ToggleStartAtLogin();
  // The menu's entries for the time over title bars.
  void ChooseTitleLabel(const std::u16string& program, bool shown);
  void SwitchTitleLabels();
  // Stores a choice made from the menu at once, beside what the store holds.
  void KeepMenuChoice();
  // One tracker tick, as Timer1 runs it.
  void TickTracker();
  // The tray tip names a window in front that cannot be stamped, and why.
  void ShowWhyNotStamped();

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace stampix
