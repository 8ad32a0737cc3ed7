/*
 * Checks the tray menu in two ways: as the plain list TrayMenuItems builds from a TrayMenuState,
 * and as the menu a running form shows and acts on. The fixtures start a form over fakes, bring a
 * window to the front and run ticks until it is stamped, then script the menu's answer and
 * right-click. Choices are made by index, and an index depends on which optional entries the
 * platform and the label switch let in. Calling Start again with the same settings store plays the
 * next run of the program, so the tests can tell what was stored at once from what waits for the
 * shut-down.
 */
#include "ui/tray_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/text/utf8.h"
#include "platform/sim/fake_autostart.h"
#include "platform/sim/fake_program_names.h"
#include "platform/sim/fake_title_bars.h"
#include "tests/ui/form_harness.h"

namespace stampix {
namespace {

using testing::FormHarness;
using testing::HarnessOptions;

constexpr TrayClick kRightDown = TrayClick::kRightPress;
// Where the extra entries stand in the full menu.
constexpr std::size_t kSkipProgramItem = 4;
// Holds only for a menu without title label entries; those are inserted before this one and move
// it down.
constexpr std::size_t kStartAtLoginItem = 5;

std::vector<std::u16string> Captions(const std::vector<PopUpMenuItem>& items) {
  std::vector<std::u16string> captions;
  for (const PopUpMenuItem& item : items) captions.push_back(item.caption);
  return captions;
}

// The default options provide neither program names nor autostart, so even the separator is left
// out.
TEST(TrayMenu, WithoutPlatformSupportItHoldsTheThreeEntriesAlone) {
  FormHarness h;
  ASSERT_TRUE(h.form->Form_Load());
  h.Click(kRightDown);
  EXPECT_EQ(Captions(h.host.lastMenu()),
            (std::vector<std::u16string>{u"&Disable", u"&Options", u"E&xit"}));
  EXPECT_TRUE(h.host.lastMenu()[0].checkable);
}

// The tag, not the caption, tells what an entry does. An empty program name in the last state
// removes nothing, so the entry after it keeps its index.
TEST(TrayMenu, EveryEntryIsTaggedWithWhatChoosingItDoes) {
  const struct {
    TrayMenuState state;
    std::vector<TrayMenuEntry> entries;
  } cases[] = {
      {{}, {TrayMenuEntry::kDisable, TrayMenuEntry::kOptions, TrayMenuEntry::kExit}},
      {{.canSkip = true,
        .programInFront = u"gedit",
        .programSkipped = false,
        .canStartAtLogin = true},
       {TrayMenuEntry::kDisable, TrayMenuEntry::kOptions, TrayMenuEntry::kExit,
        TrayMenuEntry::kNone, TrayMenuEntry::kDontStamp, TrayMenuEntry::kStartAtLogin}},
      {{.programInFront = u"", .canStartAtLogin = true},
       {TrayMenuEntry::kDisable, TrayMenuEntry::kOptions, TrayMenuEntry::kExit,
        TrayMenuEntry::kNone, TrayMenuEntry::kDontStamp, TrayMenuEntry::kStartAtLogin}},
  };
  for (const auto& c : cases) {
    std::vector<TrayMenuEntry> entries;
    for (const PopUpMenuItem& item : TrayMenuItems(c.state)) entries.push_back(item.entry);
    EXPECT_EQ(entries, c.entries);
  }
}

TEST(TrayMenu, ProgramNameKeepsItsAmpersandsAsText) {
  // In a menu caption a single ampersand marks the access key, so one that belongs to the name has
  // to be doubled to be shown.
  EXPECT_EQ(DontStampCaption(u"R&D tool"), u"Don't stamp R&&D tool");
}

// A started instance with its icon, stamping gedit's window; the platform
// names programs and can start Stampix at login.
class SkipMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }

  // Replaces the whole harness: form, desktop and view are new, and only the fakes held by the
  // fixture and a shared store carry over. Without a shared store nothing the last run saved is
  // seen.
  void Start(MemorySettingsStore* sharedStore = nullptr) {
    HarnessOptions options;
    options.programNames = &names;
    options.autostart = &autostart;
    options.sharedStore = sharedStore;
    h = std::make_unique<FormHarness>(options);
    ASSERT_TRUE(h->form->Form_Load());
    editor = h->desktop.AddWindow(u"Notes");
    recorder = h->desktop.AddWindow(u"Scene 1");
    // The handles come from the new desktop, so the map is rebuilt on each start before a tick can
    // ask for a name.
    names.names = {{editor, u"gedit"}, {recorder, u"obs"}};
    Front(editor);
  }
  // Two ticks are needed after a change of foreground: the first takes the window as the target,
  // the second stamps it. After one tick the caption would still be bare.
  void Front(WindowHandle window) {
    h->desktop.SetForeground(window);
    h->Tick();
    h->Tick();
  }
  void TickTimes(int n) {
    for (int i = 0; i < n; ++i) h->Tick();
  }
  // Opens the menu and picks an entry (nullopt: none).
  const std::vector<PopUpMenuItem>& Choose(std::optional<std::size_t> item) {
    // The answer has to be scripted before the click, because the click opens the menu and uses
    // it. The returned list belongs to the harness and must not be used after another Start.
    h->host.ScriptMenu(std::vector<std::optional<std::size_t>>{item});
    h->Click(kRightDown);
    return h->host.lastMenu();
  }

  // The form works through pointers to these two fakes, so they are declared before the harness
  // and destroyed after it.
  FakeProgramNames names;
  FakeAutostart autostart;
  std::unique_ptr<FormHarness> h;
  WindowHandle editor = 0;
  WindowHandle recorder = 0;
};

TEST_F(SkipMenuTest, MenuGainsASeparatorAndTheTwoEntriesBelowTheDescribedOnes) {
  autostart.enabled = true;
  // No entry is picked, so the menu can be looked at without changing anything.
  const std::vector<PopUpMenuItem>& menu = Choose(std::nullopt);
  ASSERT_EQ(menu.size(), 6u);
  EXPECT_EQ(Captions(menu),
            (std::vector<std::u16string>{u"&Disable", u"&Options", u"E&xit", u"",
                                         u"Don't stamp gedit", u"Start at &login"}));
  EXPECT_TRUE(menu[3].separator);
  EXPECT_FALSE(menu[kSkipProgramItem].checked);
  EXPECT_TRUE(menu[kSkipProgramItem].enabled);
  EXPECT_TRUE(menu[kStartAtLoginItem].checked);
}

TEST_F(SkipMenuTest, ChoosingTheEntrySkipsTheTargetsProgramAndGivesItsCaptionBackAtOnce) {
  // Makes sure the window really was stamped; otherwise the bare caption expected next would prove
  // nothing.
  ASSERT_EQ(h->desktop.Caption(editor), u"Notes - 21:05:07");
  Choose(kSkipProgramItem);
  EXPECT_EQ(h->desktop.Caption(editor), u"Notes") << "before any further tick";
  EXPECT_EQ(h->form->SkippedPrograms(), std::vector<std::u16string>{u"gedit"});
  EXPECT_EQ(h->form->SkippedProgramsNote(), u"Not stamped: gedit");
  // Counted after the restoring write, so that any later write by the 20 ticks shows up as a
  // difference.
  const int writes = h->desktop.CountersOf(editor).writes;
  TickTimes(20);
  EXPECT_EQ(h->desktop.CountersOf(editor).writes, writes) << "never written again";

  // The list is the one built when the menu opened, before the pick took effect. It therefore
  // still shows the check, while the skip list is already empty again.
  const std::vector<PopUpMenuItem>& menu = Choose(kSkipProgramItem);
  EXPECT_TRUE(menu[kSkipProgramItem].checked) << "checked while skipped";
  EXPECT_TRUE(h->form->SkippedPrograms().empty());
  TickTimes(2);
  EXPECT_EQ(h->desktop.Caption(editor), u"Notes - 21:05:07") << "stamped again once unskipped";
}

TEST_F(SkipMenuTest, SkippedWindowComingToTheFrontIsLeftAloneAndThePreviousTargetRestored) {
  Front(recorder);
  // The choice applies to whichever program is in front when the menu opens, here obs, and leaves
  // gedit to be stamped as before.
  Choose(kSkipProgramItem);  // obs, the program in front
  Front(editor);
  ASSERT_EQ(h->desktop.Caption(editor), u"Notes - 21:05:07");
  const int recorderWrites = h->desktop.CountersOf(recorder).writes;
  // Even a skipped window ends the stamping of the one before it: gedit's caption is given back
  // although nothing new is stamped in its place.
  Front(recorder);
  TickTimes(20);
  EXPECT_EQ(h->desktop.Caption(editor), u"Notes");
  EXPECT_EQ(h->desktop.Caption(recorder), u"Scene 1");
  EXPECT_EQ(h->desktop.CountersOf(recorder).writes, recorderWrites);
}

TEST_F(SkipMenuTest, WithNoNameableWindowInFrontTheEntryIsDisabledAndDoesNothing) {
  names.names.clear();
  h->desktop.SetForeground(0);
  HarnessOptions options;
  options.programNames = &names;
  options.autostart = &autostart;
  // The fixture's own form has already had gedit in front and can go on naming it in the menu. A
  // new form, with no names to find and no window in front, has no program to offer.
  FormHarness fresh(options);
  ASSERT_TRUE(fresh.form->Form_Load());
  // The disabled entry is picked all the same, to show that the form itself ignores it and does
  // not rely on the host to do so.
  fresh.host.ScriptMenu(std::vector<std::optional<std::size_t>>{kSkipProgramItem});
  fresh.Click(kRightDown);
  EXPECT_FALSE(fresh.host.lastMenu()[kSkipProgramItem].enabled);
  EXPECT_TRUE(fresh.form->SkippedPrograms().empty());
}

TEST_F(SkipMenuTest, SkippedProgramsAreSavedWithTheOptionsAndSkippedAtTheNextStart) {
  MemorySettingsStore shared;
  Start(&shared);
  Choose(kSkipProgramItem);
  std::int16_t cancel = 0;
  // This call is what saves the options at the shut-down; cancel is passed by reference because
  // the form may set it.
  h->form->Form_QueryUnload(cancel, UnloadMode::kControlMenu);
  EXPECT_EQ(shared.Values().at(u"SkipList1"), u"gedit");

  // The second run has to load the list before its first tick. The write count of 0 shows that the
  // window was not stamped for a moment and then restored.
  Start(&shared);
  TickTimes(5);
  EXPECT_EQ(h->desktop.Caption(editor), u"Notes");
  EXPECT_EQ(h->desktop.CountersOf(editor).writes, 0);
  EXPECT_EQ(h->form->SkippedProgramsNote(), u"Not stamped: gedit");
  const auto& told = h->view.parts();
  EXPECT_NE(std::find(told.begin(), told.end(), FormPart::kSkippedPrograms), told.end())
      << "the options window is told";
}

// A skip choice writes only its own keys at once. Saving all options here would also store the
// template edit, which is meant to wait for the shut-down.
TEST_F(SkipMenuTest, ASkipChoiceIsStoredAtOnceAndAloneSoThatAKillKeepsIt) {
  MemorySettingsStore shared;
  shared.Put(u"Format", u"$tt $c");
  shared.Put(u"Speed", u"500");
  Start(&shared);
  h->form->SetFormatText(u"changed $c");  // described options wait for the shut-down
  Choose(kSkipProgramItem);
  EXPECT_EQ(shared.Peek(u"SkipCount"), u"1");
  EXPECT_EQ(shared.Peek(u"SkipList1"), u"gedit");
  EXPECT_EQ(shared.Peek(u"Format"), u"$tt $c") << "the template as stored, not as changed";
  EXPECT_EQ(shared.Peek(u"Speed"), u"500");

  Start(&shared);  // the first run killed: no shut-down
  TickTimes(5);
  EXPECT_EQ(h->desktop.Caption(editor), u"Notes");
  EXPECT_EQ(h->desktop.CountersOf(editor).writes, 0);
  // When the last program is unskipped, both the numbered key and the count are removed; no count
  // of 0 stays behind.
  Choose(kSkipProgramItem);  // unskipped: kept at once too
  EXPECT_FALSE(shared.Peek(u"SkipList1").has_value());
  EXPECT_EQ(shared.Peek(u"SkipCount"), std::nullopt);
}

TEST_F(SkipMenuTest, StartAtLoginIsReadFromTheSystemEachTimeTheMenuOpensAndToggled) {
  EXPECT_FALSE(Choose(std::nullopt)[kStartAtLoginItem].checked);
  // Changed behind the form's back. A state remembered from the first menu would show the entry
  // unchecked here.
  autostart.enabled = true;  // the user switched it on elsewhere
  EXPECT_TRUE(Choose(std::nullopt)[kStartAtLoginItem].checked);
  // The pick reverses the state the system reports at that time: from on to off, and back on with
  // the next one.
  Choose(kStartAtLoginItem);
  EXPECT_FALSE(autostart.enabled);
  Choose(kStartAtLoginItem);
  EXPECT_TRUE(autostart.enabled);
  EXPECT_TRUE(h->host.messageBoxes().empty());
}

TEST_F(SkipMenuTest, ARefusedStartAtLoginChangeIsReported) {
  // The fake now turns the change down and supplies the reason that the message is expected to
  // quote.
  autostart.refuses = true;
  Choose(kStartAtLoginItem);
  EXPECT_FALSE(autostart.enabled);
  ASSERT_EQ(h->host.messageBoxes().size(), 1u);
  const std::u16string& text = h->host.messageBoxes()[0].text;
  EXPECT_TRUE(text.starts_with(u"Stampix could not change whether it starts at login. "))
      << Utf16ToUtf8(text);
  EXPECT_NE(text.find(u"The system said: permission denied."), std::u16string::npos)
      << "the reason";
  EXPECT_NE(text.find(u"Try again"), std::u16string::npos) << "what to do";
  // A second refusal answers the user's second try.
  Choose(kStartAtLoginItem);
  // The message is not limited to once a run, since each refusal answers a separate action of the
  // user.
  EXPECT_EQ(h->host.messageBoxes().size(), 2u);
}

TEST_F(SkipMenuTest, TheDescribedEntriesKeepTheirIndicesAndBehaviour) {
  // The three described entries come first, so IndexOf stays right however many optional entries
  // follow them.
  Choose(IndexOf(MenuItem::kDisable));
  EXPECT_TRUE(h->form->DisableChecked());
  EXPECT_EQ(h->desktop.Caption(editor), u"Notes");
  Choose(IndexOf(MenuItem::kOptions));
  EXPECT_TRUE(h->host.IsVisible());
}

// A tray host that draws the menu itself asks for the items, and reports
// the choice later, when another window may be in front.
TEST_F(SkipMenuTest, AHostDrawnMenuSkipsTheProgramInFrontWhenItWasBuilt) {
  // Building the menu this way also fixes the program that a later choice will act on.
  const std::vector<PopUpMenuItem> items = h->form->TrayMenuNow();
  EXPECT_EQ(items, Choose(std::nullopt)) << "the same items as the pop-up";
  h->form->TrayMenuNow();  // gedit in front
  // The foreground changes between building and choosing. Looking the program up only at the
  // choice would skip obs instead of gedit.
  Front(recorder);
  h->form->TrayMenuChosen(kSkipProgramItem);
  EXPECT_EQ(h->form->SkippedPrograms(), std::vector<std::u16string>{u"gedit"});
  EXPECT_EQ(h->desktop.Caption(recorder), u"Scene 1 - 21:05:07") << "obs still stamped";
}

TEST(TrayMenu, HostChoicesOfNoActionableItemDoNothing) {
  FakeProgramNames names;
  FakeAutostart autostart;
  HarnessOptions options;
  options.programNames = &names;
  options.autostart = &autostart;
  FormHarness h(options);
  ASSERT_TRUE(h.form->Form_Load());
  const std::vector<PopUpMenuItem> items = h.form->TrayMenuNow();  // no window in front
  ASSERT_FALSE(items[kSkipProgramItem].enabled);
  const std::size_t separator = 3;
  // The menu has six items, 0 to 5, so 6 is just past the end and 99 far beyond it. Together with
  // the separator and the disabled entry these are the choices a host might report that must
  // change nothing.
  for (const std::size_t index : {separator, kSkipProgramItem, std::size_t{6}, std::size_t{99}}) {
    h.form->TrayMenuChosen(index);
    EXPECT_TRUE(h.form->SkippedPrograms().empty()) << index;
    EXPECT_FALSE(h.form->DisableChecked()) << index;
    EXPECT_FALSE(autostart.enabled) << index;
    EXPECT_FALSE(h.host.IsVisible()) << index;
  }
  // The menu was built once, before the loop. This choice and the next still work, so ignored
  // choices do not use it up.
  h.form->TrayMenuChosen(kStartAtLoginItem);
  EXPECT_TRUE(autostart.enabled) << "the next entry still works";
  h.form->TrayMenuChosen(IndexOf(MenuItem::kDisable));
  EXPECT_TRUE(h.form->DisableChecked());
}

}  // namespace
}  // namespace stampix

namespace stampix {
namespace {

TEST(TrayMenu, TitleLabelEntriesFollowTheSwitchAndTheLabelInFront) {
  // The three vectors run in parallel, one element for each entry after the separator. They need
  // equal lengths, as the loop below indexes all of them by the number of captions.
  struct Case {
    const char* name;
    TrayMenuState state;
    std::vector<std::u16string> captions;  // after the separator
    std::vector<bool> checked;
    std::vector<bool> enabled;
  };
  const TrayMenuState base{.canSkip = true, .programInFront = u"gedit", .canStartAtLogin = true};
  // Changes a copy of the base state, so each row names only what differs from a platform that can
  // skip and start at login but has no labels.
  const auto with = [&](auto change) {
    TrayMenuState state = base;
    change(state);
    return state;
  };
  const Case cases[] = {
      {"platform without labels",
       base,
       {u"Don't stamp gedit", u"Start at &login"},
       {false, false},
       {true, true}},
      {"label over the window in front",
       with([](TrayMenuState& s) {
         // The switch is left at its default, which is on: its entry is expected to be checked in
         // this row and the next.
         s.canLabel = true;
         s.labelShown = true;
       }),
       {u"Don't stamp gedit", u"Show the time over gedit's title bar",
        u"Show the time over &title bars", u"Start at &login"},
       {false, true, true, false},
       {true, true, true, true}},
      {"no label over it",
       with([](TrayMenuState& s) { s.canLabel = true; }),
       {u"Don't stamp gedit", u"Show the time over gedit's title bar",
        u"Show the time over &title bars", u"Start at &login"},
       {false, false, true, false},
       {true, true, true, true}},
      {"labels switched off: no entry for the program",
       with([](TrayMenuState& s) {
         s.canLabel = true;
         s.labelsOn = false;
         // Set although the switch is off, to show that the switch decides: the program's own
         // entry is still left out.
         s.labelShown = true;
       }),
       {u"Don't stamp gedit", u"Show the time over &title bars", u"Start at &login"},
       {false, false, false},
       {true, true, true}},
      {"no program in front",
       with([](TrayMenuState& s) {
         s.canLabel = true;
         s.programInFront.clear();
         // Also set without a program to belong to. The entry then has to be both unchecked and
         // disabled, while the general switch stays usable.
         s.labelShown = true;
       }),
       {u"Don't stamp this program", u"Show the time over this program's title bar",
        u"Show the time over &title bars", u"Start at &login"},
       {false, false, true, false},
       {false, false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PopUpMenuItem> items = TrayMenuItems(c.state);
    // The 4 stands for the three described entries and the separator, which come before the
    // captions listed in the rows.
    ASSERT_EQ(items.size(), 4 + c.captions.size());
    for (std::size_t i = 0; i < c.captions.size(); ++i) {
      const PopUpMenuItem& item = items[4 + i];
      EXPECT_EQ(Utf16ToUtf8(item.caption), Utf16ToUtf8(c.captions[i]));
      EXPECT_TRUE(item.checkable);
      EXPECT_EQ(item.checked, c.checked[i]) << i;
      EXPECT_EQ(item.enabled, c.enabled[i]) << i;
    }
  }
}

TEST(TrayMenu, TitleLabelCaptionKeepsTheProgramsAmpersandsAsText) {
  // The same doubling as in the skip entry is needed here, because this caption too contains a
  // name taken from the platform.
  EXPECT_EQ(TitleLabelCaption(u"R&D tool"), u"Show the time over R&&D tool's title bar");
}

// Indices in the menu of a platform that shows the time over title bars.
constexpr std::size_t kTitleLabelItem = 5;
// This index and the next hold only while labels are on. Once they are off the program's entry is
// gone, and the switch moves up to 5 and the login entry to 6.
constexpr std::size_t kTitleLabelsItem = 6;
constexpr std::size_t kLabelsStartAtLoginItem = 7;

// gedit draws its own title bar; the window manager draws xterm's.
class TitleLabelMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }

  // As in the skip tests this starts a complete new run, now on a platform with title labels and
  // with program names compared without regard to case.
  void Start(MemorySettingsStore* sharedStore = nullptr) {
    HarnessOptions options;
    options.programNames = &names;
    options.programNameCase = NameCase::kInsensitive;
    options.autostart = &autostart;
    options.titleBars = &titleBars;
    options.sharedStore = sharedStore;
    h = std::make_unique<FormHarness>(options);
    ASSERT_TRUE(h->form->Form_Load());
    editor = h->desktop.AddWindow(u"Notes");
    terminal = h->desktop.AddWindow(u"Shell");
    names.names = {{editor, u"gedit"}, {terminal, u"XTerm"}};
    // Only gedit's window is reported as drawing its own title bar, so by detection it gets a
    // label and XTerm's does not. The handles are new on each start, so this has to be set again.
    titleBars.drawOwn = {editor};
    Front(editor);
  }
  void Front(WindowHandle window) {
    h->desktop.SetForeground(window);
    h->Tick();
    h->Tick();
  }
  const std::vector<PopUpMenuItem>& Choose(std::optional<std::size_t> item) {
    h->host.ScriptMenu(std::vector<std::optional<std::size_t>>{item});
    h->Click(kRightDown);
    return h->host.lastMenu();
  }
  bool LabelChecked() {
    const std::vector<PopUpMenuItem>& menu = Choose(std::nullopt);
    // Guards the index: with labels switched off the general switch stands at this place, and its
    // check would be read by mistake.
    EXPECT_EQ(menu[kTitleLabelItem].entry, TrayMenuEntry::kTitleLabel);
    return menu[kTitleLabelItem].checked;
  }

  FakeProgramNames names;
  FakeAutostart autostart;
  FakeTitleBars titleBars;
  std::unique_ptr<FormHarness> h;
  WindowHandle editor = 0;
  WindowHandle terminal = 0;
};

TEST_F(TitleLabelMenuTest, TheEntriesStandBesideDontStampAndStartAtLoginStaysLast) {
  const std::vector<PopUpMenuItem>& menu = Choose(std::nullopt);
  EXPECT_EQ(Captions(menu), (std::vector<std::u16string>{
                                u"&Disable", u"&Options", u"E&xit", u"", u"Don't stamp gedit",
                                u"Show the time over gedit's title bar",
                                u"Show the time over &title bars", u"Start at &login"}));
  EXPECT_EQ(menu[kLabelsStartAtLoginItem].entry, TrayMenuEntry::kStartAtLogin);
  EXPECT_TRUE(menu[kTitleLabelsItem].checked) << "labels are on by default";
}

// The pick reverses what is shown and turns detection into a fixed choice: kAsDetected becomes
// kHidden, then kShown. It does not return to kAsDetected, although the label ends up as it began.
TEST_F(TitleLabelMenuTest, UncheckingWhereTheWindowDrawsItsOwnForcesTheLabelOffAndBackOn) {
  EXPECT_TRUE(LabelChecked()) << "gedit draws its own title bar";
  EXPECT_TRUE(titleBars.asked.contains(editor));
  EXPECT_EQ(h->form->TitleLabelChoiceFor(editor), LabelChoice::kAsDetected);
  Choose(kTitleLabelItem);
  EXPECT_EQ(h->form->TitleLabelChoiceFor(editor), LabelChoice::kHidden);
  EXPECT_FALSE(LabelChecked());
  EXPECT_EQ(h->form->TitleLabelChoiceFor(terminal), LabelChoice::kAsDetected) << "gedit alone";
  Choose(kTitleLabelItem);
  EXPECT_EQ(h->form->TitleLabelChoiceFor(editor), LabelChoice::kShown);
  EXPECT_TRUE(LabelChecked());
  // Showing the program again has to take it off the hidden list as well as add it to the shown
  // one.
  EXPECT_TRUE(h->form->LabelChoices().Hidden().empty()) << "in one list at a time";
}

TEST_F(TitleLabelMenuTest, CheckingWhereTheWindowManagerDrawsTheTitleForcesTheLabelOn) {
  Front(terminal);
  EXPECT_FALSE(LabelChecked());
  Choose(kTitleLabelItem);
  EXPECT_EQ(h->form->TitleLabelChoiceFor(terminal), LabelChoice::kShown);
  EXPECT_TRUE(LabelChecked());
  // The list keeps the name as the platform spelled it, with its capitals, even though names are
  // compared without regard to case.
  EXPECT_EQ(h->form->LabelChoices().Shown(), std::vector<std::u16string>{u"XTerm"});
}

TEST_F(TitleLabelMenuTest, WithNoWindowInFrontTheLastProgramsWindowDecidesTheCheck) {
  // No tick follows, and the form still knows gedit as the last program in front, so both the
  // caption and the detected check come from its window.
  h->desktop.SetForeground(0);
  const std::vector<PopUpMenuItem>& menu = Choose(std::nullopt);
  EXPECT_EQ(menu[kTitleLabelItem].caption, u"Show the time over gedit's title bar");
  EXPECT_TRUE(menu[kTitleLabelItem].checked) << "gedit's window draws its own";
}

TEST_F(TitleLabelMenuTest, SwitchingLabelsOffHidesTheProgramsEntryAndIsKeptAtOnce) {
  MemorySettingsStore shared;
  Start(&shared);
  Choose(kTitleLabelsItem);
  EXPECT_FALSE(h->form->TitleLabelsOn());
  EXPECT_EQ(shared.Peek(u"TitleLabels"), u"False") << "stored before any shut-down";
  const std::vector<PopUpMenuItem>& menu = Choose(std::nullopt);
  // The full menu has eight items; with the switch off only the program's entry is missing.
  ASSERT_EQ(menu.size(), 7u);
  EXPECT_EQ(menu[kTitleLabelItem].entry, TrayMenuEntry::kTitleLabels);
  EXPECT_FALSE(menu[kTitleLabelItem].checked);

  Start(&shared);  // killed: the next start reads the switch
  EXPECT_FALSE(h->form->TitleLabelsOn());
  Choose(kTitleLabelItem);  // the switch, in the program's entry's place
  EXPECT_TRUE(h->form->TitleLabelsOn());
  // A missing key means that labels are on, so switching them on again removes the key rather than
  // storing a True.
  EXPECT_EQ(shared.Peek(u"TitleLabels"), std::nullopt) << "written only while off";
}

TEST_F(TitleLabelMenuTest, ChoicesAreStoredAtOnceAloneAndReadAtTheNextStart) {
  MemorySettingsStore shared;
  shared.Put(u"Format", u"$tt $c");
  Start(&shared);
  h->form->SetFormatText(u"changed $c");
  // gedit's label is showing, so the pick hides it; XTerm's is not, so the same pick shows it. One
  // choice therefore lands in each of the two lists, which have counts and numbered keys of their
  // own.
  Choose(kTitleLabelItem);  // gedit off
  Front(terminal);
  Choose(kTitleLabelItem);  // XTerm on
  EXPECT_EQ(shared.Peek(u"LabelOffCount"), u"1");
  EXPECT_EQ(shared.Peek(u"LabelOff1"), u"gedit");
  EXPECT_EQ(shared.Peek(u"LabelOnCount"), u"1");
  EXPECT_EQ(shared.Peek(u"LabelOn1"), u"XTerm");
  EXPECT_EQ(shared.Peek(u"Format"), u"$tt $c") << "the template as stored, not as changed";

  // The windows are new in this run. The choices are found again because they are stored by
  // program name and not by window.
  Start(&shared);
  EXPECT_EQ(h->form->TitleLabelChoiceFor(editor), LabelChoice::kHidden);
  EXPECT_EQ(h->form->TitleLabelChoiceFor(terminal), LabelChoice::kShown);
  std::int16_t cancel = 0;
  // The full save writes the options again and has to include the lists that were read at the
  // start, or it would lose them.
  h->form->Form_QueryUnload(cancel, UnloadMode::kControlMenu);
  EXPECT_EQ(shared.Peek(u"LabelOn1"), u"XTerm") << "kept by the shut-down's save too";
  EXPECT_EQ(shared.Peek(u"LabelOff1"), u"gedit");
}

TEST_F(TitleLabelMenuTest, AHostDrawnMenuChoosesForTheProgramInFrontWhenItWasBuilt) {
  h->form->TrayMenuNow();  // gedit in front, its label shown
  Front(terminal);
  // gedit had its label showing when the menu was built, so the choice hides it. Had the program
  // been looked up now, XTerm would have been given a label instead.
  h->form->TrayMenuChosen(kTitleLabelItem);
  EXPECT_EQ(h->form->TitleLabelChoiceFor(editor), LabelChoice::kHidden);
  EXPECT_EQ(h->form->TitleLabelChoiceFor(terminal), LabelChoice::kAsDetected);
}

TEST_F(TitleLabelMenuTest, AStoreThatFailedAtStartIsNotWrittenByAChoice) {
  MemorySettingsStore shared;
  shared.Put(u"Format", u"$tt $c");
  shared.FailReads(true);
  Start(&shared);
  // Reads work again before the choice is made, so what keeps the form from writing is the failure
  // it met at its start. It could not read what the store holds, and the choice stays in memory
  // for this run only.
  shared.FailReads(false);
  Choose(kTitleLabelItem);
  EXPECT_EQ(h->form->TitleLabelChoiceFor(editor), LabelChoice::kHidden) << "in force all the same";
  EXPECT_EQ(shared.Peek(u"LabelOff1"), std::nullopt);
  EXPECT_EQ(shared.Peek(u"Format"), u"$tt $c");
}

}  // namespace
}  // namespace stampix
