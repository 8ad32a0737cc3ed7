#include "ui/form1.h"

#include "core/composer/caption_composer.h"
#include "core/skip/skip_list.h"
#include "core/skip/skipping_window_text.h"
#include "core/tracker/title_tracker.h"
#include "settings/settings_load.h"
#include "settings/settings_save.h"
#include "tray/notify_icon_record.h"
#include "tray/sys_tray_icon.h"
#include "tray/tray_commands.h"
#include "ui/icon_switch.h"
#include "ui/layout.h"
#include "ui/not_stamped_tip.h"
#include "ui/rule_list_editor.h"
#include "ui/show_request.h"
#include "ui/speed_slider.h"
#include "ui/tray_menu.h"

namespace stampix {

namespace {

// Where the platform names no programs, none is ever skipped.
class NoProgramNames final : public ProgramNames {
 public:
  std::u16string ProgramOf(WindowHandle) override { return {}; }
};

}  // namespace

struct Form1::State {
  explicit State(FormServices s)
      : services(std::move(s)),
        skipped(services.programNameCase),
        labelChoices(services.programNameCase),
        windows(services.windowText,
                services.programNames != nullptr ? *services.programNames : noNames, skipped),
        tracker(windows, services.steadyClock),
        slider(services.decimalSeparator),
        board(services.notices, &services.host, services.settingsName) {}

  FormServices services;
  NoProgramNames noNames;
  SkipList skipped;
  TitleLabelChoices labelChoices;
  bool titleLabels = true;
  // The tracker sees a skipped program's window as no window in front.
  SkippingWindowText windows;
  TitleTracker tracker;
  std::u16string versionLabel;
  std::u16string formatText{u"$c - $tt"};  // txtFormat's design text
  int ampm = 0;
  RuleListEditor rules;
  SpeedSlider slider;
  bool timerEnabled = true;
  std::int32_t timerInterval = 250;
  bool disableChecked = false;
  // The tray menu last built, and the program it names.
  std::vector<PopUpMenuItem> menuItems;
  std::u16string menuProgram;
  // The tip shown for a window in front that cannot be stamped; empty
  // while the tip is the usual one.
  std::u16string notStampedTip;
  bool showIcon = false;
  bool unloaded = false;
  // False after a load the store failed: the options shown are defaults,
  // and the shut-down leaves the stored ones as they are.
  bool storedOptionsRead = true;
  // The options as the store holds them, for the saves of a skip choice,
  // which must not store the other options before the shut-down does.
  SavedOptions stored;
  NoticeBoard board;

  const Form1* owner = nullptr;

  void Tell(FormPart part) const {
    if (services.view != nullptr) TellView(*owner, *services.view, part);
  }

  // The one place that knows which getters make up each part.
  static void TellView(const Form1& form, FormView& view, FormPart part) {
    switch (part) {
      case FormPart::kPresets:
        view.SetPresets(form.Presets());
        break;
      case FormPart::kVersionLabel:
        view.SetVersionLabel(form.VersionLabel());
        break;
      case FormPart::kTemplateText:
        view.SetTemplateText(form.FormatText());
        break;
      case FormPart::kAmPm:
        view.SetAmPm(form.AmPmValue());
        break;
      case FormPart::kRuleList:
        view.SetRuleList(form.RuleEntries(), form.RuleSelection());
        break;
      case FormPart::kRuleInput:
        view.SetRuleInput(form.RuleInputText());
        break;
      case FormPart::kRuleButtons: {
        RuleButtonStates states;
        for (const RuleButton button : kRuleButtons) {
          states.Set(button, form.RuleButtonEnabled(button));
        }
        view.SetRuleButtons(states);
        break;
      }
      case FormPart::kSpeed:
        view.SetSpeed(form.SpeedBarWidth(), form.SpeedReadout());
        break;
      case FormPart::kTimer:
        view.SetTimer(form.TimerEnabled(), form.TimerInterval());
        break;
      case FormPart::kMenuCheck:
        view.SetMenuCheck(form.DisableChecked());
        break;
      case FormPart::kSkippedPrograms:
        view.SetSkippedPrograms(form.SkippedProgramsNote());
        break;
    }
  }
};

Form1::Form1(FormServices services) : state_(std::make_unique<State>(std::move(services))) {
  state_->owner = this;
}

Form1::~Form1() = default;

bool Form1::Form_Load() {
  FormServices& s = state_->services;
  if (s.instanceCheck.AnotherInstanceRunning()) {
    if (s.instanceCheck.SendShowRequest() == ShowRequestRoute::kSettingsStore) {
      LeaveShowRequest(s.settings);
    }
    return false;
  }
  state_->showIcon = s.iconMode == IconMode::kIcon;
  StartData();
  s.host.SetWindowState(WindowState::kNormal);
  if (state_->showIcon) {
    mdlSysTrayIcon::SysTrayInit(s.notifyArea, s.host.FormWindowHandle(), state_->timerEnabled);
  }
  for (FormPart part :
       {FormPart::kPresets, FormPart::kVersionLabel, FormPart::kTemplateText, FormPart::kAmPm,
        FormPart::kRuleList, FormPart::kRuleInput, FormPart::kRuleButtons, FormPart::kSpeed,
        FormPart::kTimer, FormPart::kMenuCheck, FormPart::kSkippedPrograms}) {
    state_->Tell(part);
  }
  return true;
}

void Form1::StartData() {
  state_->Tell(FormPart::kPresets);
  state_->versionLabel = CurrentVersionLabel();
  state_->Tell(FormPart::kVersionLabel);

  // The load writes into the controls as the user would, so that their own
  // handlers run.
  class LoadIntoForm final : public SettingsTarget {
   public:
    LoadIntoForm(Form1& form, State& state) : form_(form), state_(state) {}
    void SetTemplate(std::u16string text) override {
      form_.SetFormatText(std::move(text));
      state_.Tell(FormPart::kTemplateText);
    }
    void CheckAmPm() override { form_.SetAmPmValue(1); }
    void AppendRule(std::u16string entry) override {
      state_.rules.AppendLoaded(std::move(entry));
      state_.Tell(FormPart::kRuleList);
    }
    void PlaceSlider(std::int16_t s) override {
      form_.picSpeed_MouseMove(MouseButtons::kMiddle, ShiftKeys::kNone, PositionForStoredSpeed(s),
                               0.0f);
    }
    void SetSkippedPrograms(std::vector<std::u16string> programs) override {
      state_.skipped.Assign(programs);
      state_.Tell(FormPart::kSkippedPrograms);
    }
    void SetLabelChoices(std::vector<std::u16string> shown,
                         std::vector<std::u16string> hidden) override {
      state_.labelChoices.Assign(shown, hidden);
    }
    void SwitchTitleLabelsOff() override { state_.titleLabels = false; }

   private:
    Form1& form_;
    State& state_;
  } target(*this, *state_);
  state_->storedOptionsRead = LoadSettings(state_->services.settings, target);
  state_->stored = SavedOptions{state_->formatText,
                                state_->ampm == 1,
                                state_->timerInterval,
                                state_->rules.Entries(),
                                state_->skipped.Programs(),
                                state_->labelChoices.Shown(),
                                state_->labelChoices.Hidden(),
                                state_->titleLabels};
}

void Form1::Form_QueryUnload(std::int16_t& /*Cancel*/, UnloadMode Mode) {
  // A second way out (a signal, the session's end, a lost server) may come
  // while or after the first ran: the options are saved once, from the
  // state the first request found.
  if (state_->unloaded) return;
  state_->unloaded = true;
  FormServices& s = state_->services;
  // Every step runs whatever the one before it reported.
  const bool saved =
      !state_->storedOptionsRead ||
      SaveSettings(s.settings,
                   SavedOptions{state_->formatText, state_->ampm == 1, state_->timerInterval,
                                state_->rules.Entries(), state_->skipped.Programs(),
                                state_->labelChoices.Shown(), state_->labelChoices.Hidden(),
                                state_->titleLabels});
  state_->tracker.RestoreCaption();
  mdlSysTrayIcon::SysTrayIcon(s.notifyArea, TrayAction::kDelete, TrayPicture::kWindowIcon,
                              s.host.FormWindowHandle(), state_->timerEnabled);
  if (!saved) {
    // Told once the caption is back; a box only where the user closed the
    // program and can wait for it, never while the desktop session ends.
    const bool userClosed = Mode == UnloadMode::kControlMenu || Mode == UnloadMode::kCode;
    state_->board.ShowFailure(Failure::kSettingsNotSaved, {},
                              userClosed ? MayWait::kYes : MayWait::kNo);
  }
  s.host.EndProcess();
}

bool Form1::Unloaded() const { return state_->unloaded; }

bool Form1::StoredOptionsRead() const { return state_->storedOptionsRead; }

NoticeBoard& Form1::Notices() { return state_->board; }

// Minimising hides the window and then sets its state back to normal, so the next time it is made
// visible it is not minimised. The order matters, because once the state is normal the minimise
// can no longer be detected. Maximising is undone without hiding.
void Form1::Form_Resize() {
  FormHost& host = state_->services.host;
  if (host.GetWindowState() == WindowState::kMinimized) host.SetVisible(false);
  if (host.GetWindowState() != WindowState::kNormal) host.SetWindowState(WindowState::kNormal);
}

// Releasing gives the target its own caption back; the following ticks take the window again and
// compose with the new text.
void Form1::txtFormat_Change() { state_->tracker.ReleaseTarget(); }

void Form1::chkOptions_Click(std::int16_t Index) {
  if (Index == 0) state_->tracker.ReleaseTarget();
}

void Form1::SetFormatText(std::u16string text) {
  state_->formatText = std::move(text);
  txtFormat_Change();
}

// An index outside the list is ignored. The target is not released here, so the preset is first
// used when the tracker next composes a caption.
void Form1::ChoosePreset(int index) {
  const auto presets = PresetTemplates();
  if (index < 0 || index >= static_cast<int>(presets.size())) return;
  state_->formatText = std::u16string(presets[static_cast<std::size_t>(index)]);
}

void Form1::SetAmPmValue(int value) {
  // An unchanged value stops here as well, so the target is not released for nothing.
  if (value < 0 || value > 2 || value == state_->ampm) return;
  state_->ampm = value;
  // Reported although the user made the change: a check box that does not
  // tick itself (a plain Win32 BS_CHECKBOX) shows it only this way.
  state_->Tell(FormPart::kAmPm);
  chkOptions_Click(0);
}

// Only a changed list releases the target, since the rules feed the composed caption. A beep or a
// message leaves the view and the caption as they were.
void Form1::btnRemove_Click(RuleButton Index) {
  switch (state_->rules.Click(Index)) {
    case RuleEdit::kNothing:
      break;
    case RuleEdit::kChanged:
      state_->Tell(FormPart::kRuleList);
      state_->Tell(FormPart::kRuleInput);
      state_->Tell(FormPart::kRuleButtons);
      txtFormat_Change();
      break;
    case RuleEdit::kBeep:
      state_->services.host.Beep();
      break;
    case RuleEdit::kTooMany:
      state_->services.host.ShowMessageBox(kTooManyItemsText, kTooManyItemsTitle);
      break;
  }
}

void Form1::lstRemove_Click() {
  state_->rules.SelectionClicked();
  state_->Tell(FormPart::kRuleButtons);
}

void Form1::lstRemove_DblClick() {}

bool Form1::lstRemove_KeyDown(VirtualKey KeyCode) {
  const std::optional<RuleButton> button = RuleListEditor::ButtonForKey(KeyCode);
  if (!button) return false;
  btnRemove_Click(*button);
  return true;
}

void Form1::txtRemove_KeyPress(KeyChar& KeyAscii) {
  if (KeyAscii != KeyChar::kReturn) return;
  btnRemove_Click(RuleButton::kAdd);
  // Swallowed, so the field neither gets the key nor beeps for it.
  KeyAscii = KeyChar::kNone;
}

void Form1::SetRuleInputText(std::u16string text) { state_->rules.SetInput(std::move(text)); }

void Form1::SetRuleSelection(int index) {
  if (state_->rules.Select(index)) state_->Tell(FormPart::kRuleButtons);
}

void Form1::picSpeed_MouseDown(MouseButtons Button, ShiftKeys Shift, float X, float Y) {
  state_->services.host.SetTrackPointer(state_->slider.BeginDrag());
  // The press also counts as a move, so a click without a drag can set the speed.
  picSpeed_MouseMove(Button, Shift, X, Y);
}

void Form1::picSpeed_MouseMove(MouseButtons Button, ShiftKeys /*Shift*/, float X, float /*Y*/) {
  // A successful move affects both the slider's readings and the timer interval, which is why two
  // parts are told.
  if (!state_->slider.Move(Button, X, state_->timerInterval)) return;
  state_->Tell(FormPart::kSpeed);
  state_->Tell(FormPart::kTimer);
}

void Form1::picSpeed_MouseUp(MouseButtons /*Button*/, ShiftKeys /*Shift*/, float /*X*/,
                             float /*Y*/) {
  state_->services.host.SetTrackPointer(state_->slider.EndDrag());
}

void Form1::picSpeed_KeyDown(VirtualKey KeyCode, ShiftKeys Shift) {
  // Keys the slider does not handle give no position. A handled one takes the same path as the
  // mouse, so the view is told in the same way.
  if (const std::optional<float> x = state_->slider.KeyTarget(KeyCode, Shift)) {
    picSpeed_MouseMove(MouseButtons::kMiddle, ShiftKeys::kNone, *x, 0.0f);
  }
}

void Form1::TickTracker() {
  state_->tracker.SetRenameStep(std::chrono::milliseconds(state_->timerInterval));
  state_->tracker.Tick([this](const std::u16string& baseCaption) {
    const CompositionInput input{state_->formatText, baseCaption, &state_->rules.Entries(),
                                 state_->ampm == 1};
    return ComposeCaption(input, state_->services.clock);
  });
  ShowWhyNotStamped();
}

void Form1::Timer1_Timer() {
  // A tick the toolkit had queued before the timer was switched off.
  if (!state_->timerEnabled) return;
  TickTracker();
  AnswerShowRequest(state_->services.settings, state_->services.host);
}

void Form1::ShowRequested() {
  if (state_->unloaded) return;
  ShowAndRaise(state_->services.host);
}

namespace {

TrayPicture PictureFor(bool timerEnabled) {
  return timerEnabled ? TrayPicture::kEnabled : TrayPicture::kDisabled;
}

}  // namespace

void Form1::ShowWhyNotStamped() {
  const std::optional<NotStampedReason> why = state_->tracker.WhyNotStamped();
  std::u16string tip = why ? NotStampedTip(*why, state_->windows.ProgramInFront()) : u"";
  if (tip == state_->notStampedTip) return;
  state_->notStampedTip = std::move(tip);
  if (!state_->showIcon || state_->unloaded) return;
  FormServices& s = state_->services;
  if (state_->notStampedTip.empty()) {
    mdlSysTrayIcon::SysTrayIcon(s.notifyArea, TrayAction::kModify, PictureFor(state_->timerEnabled),
                                s.host.FormWindowHandle(), state_->timerEnabled);
    return;
  }
  TrayIconRecord record = BuildTrayIconRecord(
      s.host.FormWindowHandle(), PictureFor(state_->timerEnabled), state_->timerEnabled);
  record.tip = state_->notStampedTip;
  s.notifyArea.ShellNotifyIcon(TrayAction::kModify, record);
}

void Form1::Msghook1_Message(TrayClick click) {
  FormServices& s = state_->services;
  switch (TrayCommandFor(click)) {
    case TrayCommand::kNone:
      break;
    case TrayCommand::kSwitchStamping:
      SwitchStamping();
      break;
    case TrayCommand::kToggleWindowAndStamping:
      s.host.SetVisible(!s.host.IsVisible());
      state_->timerEnabled = !state_->timerEnabled;
      state_->disableChecked = !state_->timerEnabled;
      state_->Tell(FormPart::kTimer);
      state_->Tell(FormPart::kMenuCheck);
      mdlSysTrayIcon::SysTrayIcon(s.notifyArea, TrayAction::kModify,
                                  PictureFor(state_->timerEnabled), s.host.FormWindowHandle(),
                                  state_->timerEnabled);
      // Off as after a left click: a target stamped between the two clicks
      // would otherwise keep a frozen time.
      if (!state_->timerEnabled) state_->tracker.ReleaseTarget();
      s.host.SetFocus();
      break;
    case TrayCommand::kPopUpMenu:
      PopUpTrayMenu();
      break;
  }
}

void Form1::mnuMenu_Click(MenuItem Index) {
  FormHost& host = state_->services.host;
  switch (MenuCommandFor(Index)) {
    case MenuCommand::kNone:
      break;
    case MenuCommand::kSwitchStamping:
      SwitchStamping();
      break;
    case MenuCommand::kToggleWindow:
      host.SetVisible(!host.IsVisible());
      break;
    case MenuCommand::kExit: {
      std::int16_t cancel = 0;
      // Exit takes the same path as closing, so the options are saved here too; cancel is not
      // looked at afterwards.
      Form_QueryUnload(cancel, UnloadMode::kCode);
      break;
    }
  }
}

void Form1::PopUpTrayMenu() {
  const std::vector<PopUpMenuItem> items = TrayMenuNow();
  const std::optional<std::size_t> choice = state_->services.host.PopUpMenu(items);
  // A dismissed menu gives no choice. A given one passes the same checks as an index reported by a
  // host that draws the menu itself.
  if (choice) TrayMenuChosen(*choice);
}

std::vector<PopUpMenuItem> Form1::TrayMenuNow() {
  FormServices& s = state_->services;
  // Named as the menu opens: that is the window the user means.
  state_->menuProgram =
      s.programNames != nullptr ? state_->windows.ProgramInFront() : std::u16string();
  const bool canLabel = s.programNames != nullptr && s.titleBars != nullptr;
  // Checked as the label stands for the program's window in front: the
  // user's choice, else what the window says of its title bar.
  const WindowHandle menuWindow = state_->windows.WindowOfProgramInFront();
  const bool drawsOwn = canLabel && menuWindow != 0 && s.titleBars->DrawsOwnTitleBar(menuWindow);
  const TrayMenuState menu{
      .disableChecked = state_->disableChecked,
      .canSkip = s.programNames != nullptr,
      .programInFront = state_->menuProgram,
      .programSkipped = state_->skipped.Contains(state_->menuProgram),
      .canLabel = canLabel,
      .labelsOn = state_->titleLabels,
      .labelShown = LabelShows(state_->labelChoices.ChoiceFor(state_->menuProgram), drawsOwn),
      .canStartAtLogin = s.autostart != nullptr,
      .startsAtLogin = s.autostart != nullptr && s.autostart->Enabled()};
  state_->menuItems = TrayMenuItems(menu);
  return state_->menuItems;
}

void Form1::TrayMenuChosen(std::size_t index) {
  if (state_->unloaded || index >= state_->menuItems.size()) return;
  const PopUpMenuItem& item = state_->menuItems[index];
  if (item.separator || !item.enabled) return;
  switch (item.entry) {
    case TrayMenuEntry::kNone:
      break;
    case TrayMenuEntry::kDisable:
      mnuMenu_Click(MenuItem::kDisable);
      break;
    case TrayMenuEntry::kOptions:
      mnuMenu_Click(MenuItem::kOptions);
      break;
    case TrayMenuEntry::kExit:
      mnuMenu_Click(MenuItem::kExit);
      break;
    case TrayMenuEntry::kDontStamp: {
      // A copy: the toggle's tick may build the menu anew.
      const std::u16string program = state_->menuProgram;
      ToggleSkipped(program);
      break;
    }
    case TrayMenuEntry::kTitleLabel: {
      const std::u16string program = state_->menuProgram;
      ChooseTitleLabel(program, !item.checked);
      break;
    }
    case TrayMenuEntry::kTitleLabels:
      SwitchTitleLabels();
      break;
    case TrayMenuEntry::kStartAtLogin:
      ToggleStartAtLogin();
      break;
  }
}

void Form1::KeepMenuChoice() {
  // A choice of ours, kept at once so that a kill does not lose it; the
  // described options keep what the store holds until the shut-down. A
  // save that fails leaves the shut-down's to keep it.
  if (!state_->storedOptionsRead) return;
  state_->stored.skipped = state_->skipped.Programs();
  state_->stored.labelsShown = state_->labelChoices.Shown();
  state_->stored.labelsHidden = state_->labelChoices.Hidden();
  state_->stored.titleLabels = state_->titleLabels;
  SaveSettings(state_->services.settings, state_->stored);
}

void Form1::ChooseTitleLabel(const std::u16string& program, bool shown) {
  state_->labelChoices.Choose(program, shown);
  KeepMenuChoice();
  // The ticks that follow the target show or take the label at once.
  if (state_->timerEnabled) state_->Tell(FormPart::kTimer);
}

void Form1::SwitchTitleLabels() {
  state_->titleLabels = !state_->titleLabels;
  KeepMenuChoice();
  if (state_->timerEnabled) state_->Tell(FormPart::kTimer);
}

void Form1::ToggleSkipped(const std::u16string& program) {
  state_->skipped.Toggle(program);
  state_->Tell(FormPart::kSkippedPrograms);
  KeepMenuChoice();
  // A target that is now skipped gets its own caption back at once; the
  // timer is told anew, so that the ticks that follow (the window in front,
  // no longer skipped, taken and stamped) run at once too.
  if (state_->timerEnabled) {
    TickTracker();
    state_->Tell(FormPart::kTimer);
  }
}

void Form1::ToggleStartAtLogin() {
  Autostart& autostart = *state_->services.autostart;
  if (!autostart.SetEnabled(!autostart.Enabled())) {
    state_->board.ShowFailure(Failure::kStartAtLogin, autostart.LastFailure());
  }
}

// Adds the icon again with the picture for the current state, where SysTrayInit would always use
// the enabled one. The hook set at start-up is not set again.
void Form1::TrayRecreated() {
  if (!state_->showIcon || state_->unloaded) return;
  FormServices& s = state_->services;
  mdlSysTrayIcon::SysTrayIcon(s.notifyArea, TrayAction::kAdd, PictureFor(state_->timerEnabled),
                              s.host.FormWindowHandle(), state_->timerEnabled);
}

void Form1::StartShowingIcon() {
  // A repeated call would add a second icon, and one after the unload would leave an icon behind.
  if (state_->showIcon || state_->unloaded) return;
  state_->showIcon = true;
  // Without icon nothing can switch stamping off, so the enabled picture
  // that SysTrayInit adds is the right one.
  FormServices& s = state_->services;
  mdlSysTrayIcon::SysTrayInit(s.notifyArea, s.host.FormWindowHandle(), state_->timerEnabled);
}

void Form1::SetEarlierStamps(const EarlierStamps* earlier) {
  state_->tracker.SetEarlierStamps(earlier);
}

void Form1::SetTargetObserver(TargetObserver* observer) {
  state_->tracker.SetTargetObserver(observer);
}

// The template, rules and AM/PM reading that TickTracker composes with, together with the current
// directory.
StampInputs Form1::CurrentStampInputs() const {
  return StampInputs{state_->formatText, state_->rules.Entries(), state_->ampm == 1,
                     state_->services.clock.CurrentDirectory()};
}

// Shared by the left press and the menu's first entry. Switching on touches no window here; the
// ticks that follow take and stamp one.
void Form1::SwitchStamping() {
  FormServices& s = state_->services;
  state_->timerEnabled = !state_->timerEnabled;
  state_->disableChecked = !state_->timerEnabled;
  state_->Tell(FormPart::kTimer);
  state_->Tell(FormPart::kMenuCheck);
  mdlSysTrayIcon::SysTrayIcon(s.notifyArea, TrayAction::kModify, PictureFor(state_->timerEnabled),
                              s.host.FormWindowHandle(), state_->timerEnabled);
  // No tick does any work while stamping is off, so the caption has to be given back now.
  if (!state_->timerEnabled) state_->tracker.ReleaseTarget();
}

// Composes the given template for the tracker's base caption without changing the stored template
// or any window.
std::u16string Form1::FixString(const std::u16string& templ) {
  const CompositionInput input{templ, state_->tracker.Slot(CaptionSlot::kBase),
                               &state_->rules.Entries(), state_->ampm == 1};
  return ComposeCaption(input, state_->services.clock);
}

std::span<const std::u16string_view> Form1::Presets() const { return PresetTemplates(); }
const std::u16string& Form1::VersionLabel() const { return state_->versionLabel; }
const std::u16string& Form1::FormatText() const { return state_->formatText; }
int Form1::AmPmValue() const { return state_->ampm; }
const std::vector<std::u16string>& Form1::RuleEntries() const { return state_->rules.Entries(); }
int Form1::RuleSelection() const { return state_->rules.Selection(); }
const std::u16string& Form1::RuleInputText() const { return state_->rules.Input(); }
bool Form1::RuleButtonEnabled(RuleButton button) const {
  return state_->rules.ButtonEnabled(button);
}
float Form1::SpeedBarWidth() const { return state_->slider.BarWidth(); }
const std::u16string& Form1::SpeedReadout() const { return state_->slider.Readout(); }
const std::u16string& Form1::SpeedTag() const { return state_->slider.Tag(); }
bool Form1::TimerEnabled() const { return state_->timerEnabled; }
std::int32_t Form1::TimerInterval() const { return state_->timerInterval; }
bool Form1::DisableChecked() const { return state_->disableChecked; }
bool Form1::ShowIcon() const { return state_->showIcon; }
const std::vector<std::u16string>& Form1::SkippedPrograms() const {
  return state_->skipped.Programs();
}

// The programs gedit and obs give "Not stamped: gedit, obs"; an empty list gives an empty text
// without the prefix.
std::u16string Form1::SkippedProgramsNote() const {
  const std::vector<std::u16string>& programs = state_->skipped.Programs();
  if (programs.empty()) return {};
  std::u16string note = u"Not stamped: ";
  for (std::size_t i = 0; i < programs.size(); ++i) {
    if (i > 0) note += u", ";
    note += programs[i];
  }
  return note;
}
const TitleTracker& Form1::Tracker() const { return state_->tracker; }

bool Form1::TitleLabelsOn() const { return state_->titleLabels; }

LabelChoice Form1::TitleLabelChoiceFor(WindowHandle window) {
  if (state_->services.programNames == nullptr || window == 0) return LabelChoice::kAsDetected;
  return state_->labelChoices.ChoiceFor(state_->windows.ProgramOf(window));
}

const TitleLabelChoices& Form1::LabelChoices() const { return state_->labelChoices; }

}  // namespace stampix
