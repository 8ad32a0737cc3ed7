#include "ui/form1.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/text/utf8.h"
#include "core/tracker/target_observer.h"
#include "core/tracker/title_tracker.h"
#include "tests/ui/form_harness.h"
#include "ui/layout.h"
#include "ui/speed_slider.h"

namespace stampix {
namespace {

using testing::FormHarness;

TEST(Form1StartTest, NothingStoredStartsAsAFirstRunHiddenWithItsIcon) {
  FormHarness h;
  ASSERT_TRUE(h.form->Form_Load());
  const Form1& f = *h.form;
  EXPECT_EQ(f.FormatText(), u"$c - $tt");
  EXPECT_EQ(f.AmPmValue(), 0);
  EXPECT_EQ(f.RuleEntries(), std::vector<std::u16string>{u" - Microsoft Internet Explorer"});
  EXPECT_EQ(f.RuleSelection(), -1);
  EXPECT_EQ(f.SpeedBarWidth(), kSpeedTrackInnerWidth / 8);
  EXPECT_EQ(f.TimerInterval(), 250);
  EXPECT_EQ(f.SpeedReadout(), u"0.25 sec");
  EXPECT_TRUE(f.TimerEnabled());
  EXPECT_FALSE(f.DisableChecked());
  EXPECT_EQ(f.VersionLabel(), CurrentVersionLabel());
  EXPECT_EQ(f.Presets().size(), 13u);
  EXPECT_TRUE(f.RuleButtonEnabled(RuleButton::kAdd));
  EXPECT_FALSE(f.RuleButtonEnabled(RuleButton::kDelete));
  EXPECT_FALSE(f.RuleButtonEnabled(RuleButton::kMoveUp));
  EXPECT_FALSE(f.RuleButtonEnabled(RuleButton::kMoveDown));
  EXPECT_TRUE(f.ShowIcon());

  EXPECT_FALSE(h.host.IsVisible());
  EXPECT_EQ(h.host.GetWindowState(), WindowState::kNormal);
  // The load's releases find no target: no caption is written.
  EXPECT_EQ(h.log.entries(),
            (std::vector<std::string>{"host.state0", "hook.window", "hook.clicks", "tray.0"}));
  EXPECT_TRUE(h.tray.iconShown());
  EXPECT_EQ(f.Tracker().hWndTarget(), 0u);

  // Every piece has been reported, so a front end needs no first read of its own.
  const std::set<FormPart> told(h.view.parts().begin(), h.view.parts().end());
  EXPECT_EQ(told.size(), 11u);
}

TEST(Form1StartTest, StoredOptionsReachTheControls) {
  struct Case {
    const char* key;
    const char* value;
    std::function<void(const Form1&)> check;
  };
  // An empty stored format is a real value and does not bring back the default. A count that is
  // not a number or is negative gives no rules, and 1000 is cut to 100. Speeds are held to 1
  // through 2000, so 40000 becomes 2000 and "abc", read as 0, becomes 1.
  const Case cases[] = {
      {"Format", "", [](const Form1& f) { EXPECT_EQ(f.FormatText(), u""); }},
      {"Format", "$t \xE2\x80\xA2 $c",
       [](const Form1& f) { EXPECT_EQ(f.FormatText(), u"$t \u2022 $c"); }},
      {"AMPM", "TRUE", [](const Form1& f) { EXPECT_EQ(f.AmPmValue(), 1); }},
      {"AMPM", "yes", [](const Form1& f) { EXPECT_EQ(f.AmPmValue(), 0); }},
      {"RemoveCount", "0", [](const Form1& f) { EXPECT_TRUE(f.RuleEntries().empty()); }},
      {"RemoveCount", "abc", [](const Form1& f) { EXPECT_TRUE(f.RuleEntries().empty()); }},
      {"RemoveCount", "1000", [](const Form1& f) { EXPECT_EQ(f.RuleEntries().size(), 100u); }},
      {"RemoveCount", "-5", [](const Form1& f) { EXPECT_TRUE(f.RuleEntries().empty()); }},
      {"Speed", "2000",
       [](const Form1& f) {
         EXPECT_EQ(f.TimerInterval(), 2000);
         EXPECT_EQ(f.SpeedBarWidth(), kSpeedTrackInnerWidth);
       }},
      {"Speed", "40000", [](const Form1& f) { EXPECT_EQ(f.TimerInterval(), 2000); }},
      {"Speed", "-7",
       [](const Form1& f) {
         EXPECT_EQ(f.TimerInterval(), 1);
         // Even the lowest speed keeps a bar one unit wide. One thousandth of a second rounds to
         // "0.00" in the readout.
         EXPECT_EQ(f.SpeedBarWidth(), 1.0f);
         EXPECT_EQ(f.SpeedReadout(), u"0.00 sec");
       }},
      {"Speed", "abc", [](const Form1& f) { EXPECT_EQ(f.TimerInterval(), 1); }},
      {"Speed", "1234", [](const Form1& f) { EXPECT_EQ(f.TimerInterval(), 1234); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    FormHarness h;
    h.memory.Put(Utf8ToUtf16(c.key), Utf8ToUtf16(c.value));
    ASSERT_TRUE(h.form->Form_Load());
    c.check(*h.form);
    // Loading applies the options through the controls, yet it must not take a window as target.
    EXPECT_EQ(h.form->Tracker().hWndTarget(), 0u);
  }
}

TEST(Form1StartTest, AFailingStoreStartsLikeAFirstRun) {
  FormHarness h;
  // Stored before reads start to fail, so a default format afterwards proves that the value was
  // not picked up.
  h.memory.Put(u"Format", u"$t");
  h.memory.FailReads(true);
  ASSERT_TRUE(h.form->Form_Load());
  EXPECT_EQ(h.form->FormatText(), u"$c - $tt");
  EXPECT_EQ(h.form->RuleEntries().size(), 1u);
  EXPECT_EQ(h.form->TimerInterval(), 250);
}

TEST(Form1StartTest, SavedOptionsComeBackOnTheNextStart) {
  // Declared outside the block so that it outlives both forms. The first form is destroyed before
  // the second is made, leaving the store as the only link between them.
  MemorySettingsStore shared;
  // Chosen to be easily damaged on the way: an empty rule, outer spaces that must survive, a run
  // of separator-like characters and text outside ASCII.
  const std::vector<std::u16string> rules{u"", u" a ", u"x>>>y", u"\u7de8\u96c6"};
  {
    FormHarness first({u"", false, &shared});
    ASSERT_TRUE(first.form->Form_Load());
    first.form->SetFormatText(u" $c ");
    first.form->SetAmPmValue(1);
    // Removes the rule that a first run comes with; otherwise it would head the list compared at
    // the end.
    first.form->SetRuleSelection(0);
    first.form->btnRemove_Click(RuleButton::kDelete);
    for (const auto& r : rules) {
      first.form->SetRuleInputText(r);
      first.form->btnRemove_Click(RuleButton::kAdd);
    }
    // Sets the speed by a mouse move with a button held, at the position that stands for 1500, so
    // the conversion from position to interval is part of the round trip.
    first.form->picSpeed_MouseMove(MouseButtons::kMiddle, ShiftKeys::kNone,
                                   PositionForStoredSpeed(1500), 0.0f);
    std::int16_t cancel = 0;
    first.form->Form_QueryUnload(cancel, UnloadMode::kControlMenu);
  }
  FormHarness second({u"", false, &shared});
  ASSERT_TRUE(second.form->Form_Load());
  EXPECT_EQ(second.form->FormatText(), u" $c ");
  EXPECT_EQ(second.form->AmPmValue(), 1);
  // The empty entry was refused by the editor (beep); the rest came back.
  EXPECT_EQ(second.form->RuleEntries(),
            (std::vector<std::u16string>(rules.begin() + 1, rules.end())));
  EXPECT_EQ(second.form->TimerInterval(), 1500);
}

// A form stamping window A, for the handlers that release it.
class Form1HandlersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.form->Form_Load());
    a = h.desktop.AddWindow(u"Report - Editor");
    h.desktop.SetForeground(a);
    h.Tick();
    h.Tick();
    ASSERT_EQ(h.desktop.Caption(a), u"Report - Editor - 21:05:07");
  }
  Form1& form() { return *h.form; }
  // Both halves matter: a cleared target alone would miss a stamp left behind on the window, and a
  // restored caption alone would miss a target still held.
  bool Released() const {
    return h.form->Tracker().hWndTarget() == 0 && h.desktop.Caption(a) == u"Report - Editor";
  }

  FormHarness h;
  WindowHandle a = 0;
};

TEST_F(Form1HandlersTest, TypingReleasesAndTheEditedTemplateStampsFromTheSecondTick) {
  form().SetFormatText(u"$c - $t");
  EXPECT_TRUE(Released());
  // Takes the window again without writing; the new template first shows on the tick after.
  h.Tick();
  EXPECT_EQ(h.desktop.Caption(a), u"Report - Editor");
  h.Tick();
  EXPECT_EQ(h.desktop.Caption(a), u"Report - Editor - 21:05");
}

TEST_F(Form1HandlersTest, ChoosingAPresetDoesNotReleaseAndTheNextTickUsesIt) {
  form().ChoosePreset(3);
  EXPECT_EQ(form().FormatText(), u"$c  $t");
  EXPECT_EQ(form().Tracker().hWndTarget(), a);
  // One tick is enough here because the target was kept, unlike after typing.
  h.Tick();
  EXPECT_EQ(h.desktop.Caption(a), u"Report - Editor  21:05");
  // Thirteen presets are numbered 0 to 12, so 13 is just past the end and must leave the template
  // as it is.
  form().ChoosePreset(13);
  EXPECT_EQ(form().FormatText(), u"$c  $t");
}

TEST_F(Form1HandlersTest, AmPmReleasesBothWaysAndOnlyIndexZeroCounts) {
  form().SetAmPmValue(1);
  EXPECT_TRUE(Released());
  h.Tick();
  h.Tick();
  EXPECT_EQ(h.desktop.Caption(a), u"Report - Editor - 09:05:07 PM");

  // A click reported for another index must not release the window, even though the AM/PM box is
  // set at this moment.
  form().chkOptions_Click(1);
  EXPECT_EQ(form().Tracker().hWndTarget(), a);

  form().SetAmPmValue(0);
  EXPECT_TRUE(Released());
  h.Tick();
  h.Tick();
  EXPECT_EQ(h.desktop.Caption(a), u"Report - Editor - 21:05:07");
}

TEST_F(Form1HandlersTest, FixStringComposesFromSlotZeroWithoutChangingAnything) {
  // $c gives the window's own caption, not the stamped one it shows now; otherwise each
  // composition would carry the previous stamp along.
  EXPECT_EQ(form().FixString(u"[$c] $dd"), u"[Report - Editor] 5 Mar, 2004");
  EXPECT_EQ(form().FixString(u""), u"");
  EXPECT_EQ(form().FormatText(), u"$c - $tt");
  EXPECT_EQ(form().Tracker().hWndTarget(), a);
}

TEST(Form1ViewTest, EachActionReportsWhatItChangedAndUserEditsAreNotEchoed) {
  using Parts = std::vector<FormPart>;
  struct Case {
    const char* action;
    std::function<void(FormHarness&)> run;
    Parts told;
  };
  const Case cases[] = {
      {"typing the template", [](FormHarness& h) { h.form->SetFormatText(u"$t"); }, {}},
      {"picking a preset", [](FormHarness& h) { h.form->ChoosePreset(2); }, {}},
      // Shown by the view even for a click: a plain Win32 check box does not tick itself.
      {"clicking AM/PM", [](FormHarness& h) { h.form->SetAmPmValue(1); }, {FormPart::kAmPm}},
      {"typing a rule", [](FormHarness& h) { h.form->SetRuleInputText(u"x"); }, {}},
      {"adding a rule",
       [](FormHarness& h) {
         h.form->SetRuleInputText(u"x");
         h.form->btnRemove_Click(RuleButton::kAdd);
       },
       {FormPart::kRuleList, FormPart::kRuleInput, FormPart::kRuleButtons}},
      {"selecting a rule",
       [](FormHarness& h) { h.form->SetRuleSelection(0); },
       {FormPart::kRuleButtons}},
      {"arrow key",
       [](FormHarness& h) { h.form->picSpeed_KeyDown(VirtualKey::kRight, ShiftKeys::kNone); },
       {FormPart::kSpeed, FormPart::kTimer}},
      {"left click on the icon",
       [](FormHarness& h) { h.Click(TrayClick::kLeftPress); },
       {FormPart::kTimer, FormPart::kMenuCheck}},
      {"double click on the icon",
       [](FormHarness& h) { h.Click(TrayClick::kLeftDoubleClick); },
       {FormPart::kTimer, FormPart::kMenuCheck}},
      {"&Options", [](FormHarness& h) { h.form->mnuMenu_Click(MenuItem::kOptions); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    FormHarness h;
    ASSERT_TRUE(h.form->Form_Load());
    h.view.Clear();
    c.run(h);
    EXPECT_EQ(h.view.parts(), c.told);
  }
}

TEST(Form1ObserverTest, TheTrackerReportsTargetsToTheGivenObserver) {
  // Keeps events as text in order of arrival. It is declared before the harness, which receives
  // its address, and so is destroyed after it.
  class Recorder final : public TargetObserver {
   public:
    void TargetTaken(WindowHandle target, std::uint64_t, const std::u16string& own) override {
      events.push_back(u"taken " + own + (target != 0 ? u"" : u" (none)"));
    }
    void OwnCaptionChanged(WindowHandle, const std::u16string& own) override {
      events.push_back(u"own " + own);
    }
    void TargetReleased(WindowHandle) override { events.push_back(u"released"); }
    std::vector<std::u16string> events;
  } recorder;
  FormHarness h({u"", false, nullptr, &recorder});
  ASSERT_TRUE(h.form->Form_Load());
  h.desktop.SetForeground(h.desktop.AddWindow(u"A"));
  h.Tick();
  h.Tick();
  // Typing a template releases the target, which makes "released" the last event.
  h.form->SetFormatText(u"$c");
  ASSERT_FALSE(recorder.events.empty());
  // The first event being "taken A" also shows that loading reported nothing, and the missing
  // "(none)" that the handle was not zero.
  EXPECT_EQ(recorder.events.front(), u"taken A");
  EXPECT_EQ(recorder.events.back(), u"released");
}

TEST(Form1ResizeTest, MinimizingHidesAndNoStateOtherThanNormalStays) {
  struct Case {
    WindowState state;
    bool visibleAfter;
  };
  // Minimizing hides the window and also resets its state, so it is normal when shown again.
  // Maximizing is undone but leaves the window visible.
  const Case cases[] = {{WindowState::kMinimized, false},
                        {WindowState::kMaximized, true},
                        {WindowState::kNormal, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    FormHarness h;
    h.host.SetVisible(true);
    h.host.UserSetsState(c.state);
    h.form->Form_Resize();
    EXPECT_EQ(h.host.IsVisible(), c.visibleAfter);
    EXPECT_EQ(h.host.GetWindowState(), WindowState::kNormal);
  }
}

}  // namespace
}  // namespace stampix
