#include "ui/rule_list_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tracker/title_tracker.h"
#include "tests/ui/form_harness.h"

namespace stampix {
namespace {

using testing::FormHarness;
using Entries = std::vector<std::u16string>;
constexpr RuleButton kAdd = RuleButton::kAdd;
constexpr RuleButton kDelete = RuleButton::kDelete;
constexpr RuleButton kUp = RuleButton::kMoveUp;
constexpr RuleButton kDown = RuleButton::kMoveDown;

std::vector<bool> ButtonStates(const Form1& f) {
  // In the order of kRuleButtons, which the expected vectors rely on: add, delete, up, down.
  std::vector<bool> states;
  for (const RuleButton b : kRuleButtons) states.push_back(f.RuleButtonEnabled(b));
  return states;
}

// A form (not started, so the list begins empty) stamping window A.
class RuleEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = h.desktop.AddWindow(u"Report - Editor");
    h.desktop.SetForeground(a);
    // The first tick takes the window in front as the target, the second writes the stamp. If the
    // assertion below fails, the test body is skipped.
    h.Tick();
    h.Tick();
    ASSERT_EQ(h.desktop.Caption(a), u"Report - Editor - 21:05:07");
  }

  Form1& form() { return *h.form; }

  // Goes through the input field and the Add button, as a user would, so the last entry ends up
  // selected.
  void Fill(const Entries& entries) {
    for (const std::u16string& e : entries) {
      form().SetRuleInputText(e);
      form().btnRemove_Click(kAdd);
    }
    // Stamp again so the next edit's release can be seen.
    h.Tick();
    h.Tick();
  }

  // Both must hold: the tracker has let go, and the caption is back without its stamp.
  bool Released() const {
    return h.form->Tracker().hWndTarget() == 0 && h.desktop.Caption(a) == u"Report - Editor";
  }

  std::vector<bool> Buttons() { return ButtonStates(form()); }

  FormHarness h;
  WindowHandle a = 0;
};

// The blanks and arrows of the entry are kept as typed. The new entry is last and selected, so
// Down is off; Up is on only if another entry stands above it, as in the second case, where index
// 1 is selected.
TEST_F(RuleEditorTest, EnterAddsSelectsEmptiesTheFieldAndReleases) {
  struct Case {
    Entries before;
    bool upEnabled;
  };
  const Case cases[] = {{{}, false}, {{u"first"}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before.size());
    FormHarness fresh;
    Form1& f = *fresh.form;
    for (const auto& e : c.before) {
      f.SetRuleInputText(e);
      f.btnRemove_Click(kAdd);
    }
    f.SetRuleInputText(u" >>>x ");
    KeyChar key = KeyChar::kReturn;
    f.txtRemove_KeyPress(key);
    // Cleared so that the key goes no further once it has been handled.
    EXPECT_EQ(key, KeyChar::kNone);
    Entries expected = c.before;
    expected.push_back(u" >>>x ");
    EXPECT_EQ(f.RuleEntries(), expected);
    EXPECT_EQ(f.RuleSelection(), static_cast<int>(expected.size()) - 1);
    EXPECT_EQ(f.RuleInputText(), u"");
    EXPECT_TRUE(f.RuleButtonEnabled(kDelete));
    EXPECT_EQ(f.RuleButtonEnabled(kUp), c.upEnabled);
    EXPECT_FALSE(f.RuleButtonEnabled(kDown));
  }
  form().SetRuleInputText(u"Editor");
  form().btnRemove_Click(kAdd);
  EXPECT_TRUE(Released());
  h.Tick();
  h.Tick();
  // The rule takes Editor out of the caption. The dash and blank before it stay, and the stamp
  // begins with a blank of its own, hence two in a row.
  EXPECT_EQ(h.desktop.Caption(a), u"Report -  - 21:05:07");
}

// Enter is swallowed even when the field is empty. The list did not change, so the window stays
// the target.
TEST_F(RuleEditorTest, OtherKeysPassAndAnEmptyAddOnlyBeeps) {
  auto key = static_cast<KeyChar>('a');
  form().txtRemove_KeyPress(key);
  EXPECT_EQ(key, static_cast<KeyChar>('a'));
  EXPECT_EQ(h.host.beeps(), 0);

  key = KeyChar::kReturn;
  form().txtRemove_KeyPress(key);
  EXPECT_EQ(key, KeyChar::kNone);
  EXPECT_EQ(h.host.beeps(), 1);
  EXPECT_TRUE(form().RuleEntries().empty());
  EXPECT_EQ(h.form->Tracker().hWndTarget(), a);
}

// The same text may be entered many times over, up to 100 entries. The full list is checked before
// the empty field, so an empty input brings the message box and no beep. Refused text stays in the
// field, ready to be added after a deletion.
TEST_F(RuleEditorTest, TheHundredthEntryIsTheLast) {
  for (int i = 0; i < 99; ++i) {
    form().SetRuleInputText(u"r");
    form().btnRemove_Click(kAdd);
  }
  form().SetRuleInputText(u"100th");
  form().btnRemove_Click(kAdd);
  ASSERT_EQ(form().RuleEntries().size(), 100u);
  EXPECT_TRUE(h.host.messageBoxes().empty());

  for (const char16_t* input : {u"101st", u""}) {
    SCOPED_TRACE(input[0] == 0 ? "empty input" : "with input");
    form().SetRuleInputText(input);
    form().btnRemove_Click(kAdd);
    ASSERT_FALSE(h.host.messageBoxes().empty());
    EXPECT_EQ(h.host.messageBoxes().back().text, u"Too Many Items!!! You must delete some");
    EXPECT_EQ(h.host.messageBoxes().back().title, u"Stampix");
    EXPECT_EQ(form().RuleEntries().size(), 100u);
    EXPECT_EQ(form().RuleInputText(), input);
  }
  EXPECT_EQ(h.host.messageBoxes().size(), 2u);
  EXPECT_EQ(h.host.beeps(), 0);
}

// Index 0 is selected whichever of the three goes, so a second click on Delete would remove the
// top entry, not a neighbour of the first. With two entries left, Up is off and Down is on.
TEST_F(RuleEditorTest, DeleteSelectsTheFirstEntryWhateverWasDeleted) {
  for (int selected : {0, 1, 2}) {
    SCOPED_TRACE(selected);
    FormHarness fresh;
    Form1& f = *fresh.form;
    for (const char16_t* e : {u"1", u"2", u"3"}) {
      f.SetRuleInputText(e);
      f.btnRemove_Click(kAdd);
    }
    f.SetRuleSelection(selected);
    f.btnRemove_Click(kDelete);
    Entries expected{u"1", u"2", u"3"};
    expected.erase(expected.begin() + selected);
    EXPECT_EQ(f.RuleEntries(), expected);
    EXPECT_EQ(f.RuleSelection(), 0);
    EXPECT_FALSE(f.RuleButtonEnabled(kUp));
    EXPECT_TRUE(f.RuleButtonEnabled(kDown));
  }
}

// Delete stays enabled here with nothing selected, unlike after an explicit selection of -1, so
// the click handler itself has to cope with that state.
TEST_F(RuleEditorTest, DeletingTheOnlyEntryLeavesDeleteEnabledAndIdle) {
  Fill({u"only"});
  form().btnRemove_Click(kDelete);
  EXPECT_TRUE(form().RuleEntries().empty());
  EXPECT_EQ(form().RuleSelection(), -1);
  EXPECT_TRUE(form().RuleButtonEnabled(kDelete));
  EXPECT_TRUE(Released());

  // The window is taken again first; otherwise a second release could not be told from the first.
  h.Tick();
  h.Tick();
  form().btnRemove_Click(kDelete);
  EXPECT_EQ(h.form->Tracker().hWndTarget(), a);  // nothing happened, nothing released
}

// The selection follows the moved entry: Up at 1 turns 1, 2, 3 into 2, 1, 3 and leaves index 0
// selected. Up at the top, Down at the bottom and a move with no selection change nothing and must
// keep the window. The handler is called even where the button is disabled, so it has to check the
// range itself.
TEST_F(RuleEditorTest, MovesSwapWithTheNeighbourKeepTheSelectionAndRelease) {
  struct Case {
    RuleButton button;
    int selected;
    Entries after;
    int selectedAfter;
    std::vector<bool> buttons;
    bool changed;
  };
  const Case cases[] = {
      {kUp, 1, {u"2", u"1", u"3"}, 0, {true, true, false, true}, true},
      {kDown, 1, {u"1", u"3", u"2"}, 2, {true, true, true, false}, true},
      {kUp, 2, {u"1", u"3", u"2"}, 1, {true, true, true, true}, true},
      {kDown, 0, {u"2", u"1", u"3"}, 1, {true, true, true, true}, true},
      {kUp, 0, {u"1", u"2", u"3"}, 0, {true, true, false, true}, false},
      {kDown, 2, {u"1", u"2", u"3"}, 2, {true, true, true, false}, false},
      {kUp, -1, {u"1", u"2", u"3"}, -1, {true, false, false, false}, false},
      {kDown, -1, {u"1", u"2", u"3"}, -1, {true, false, false, false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(IndexOf(c.button)) + " at " + std::to_string(c.selected));
    FormHarness fresh;
    Form1& f = *fresh.form;
    const WindowHandle w = fresh.desktop.AddWindow(u"W");
    fresh.desktop.SetForeground(w);
    for (const char16_t* e : {u"1", u"2", u"3"}) {
      f.SetRuleInputText(e);
      f.btnRemove_Click(kAdd);
    }
    f.SetRuleSelection(c.selected);
    // These ticks come after the adds and the selection, so a release seen below can come only
    // from the move.
    fresh.Tick();
    fresh.Tick();
    ASSERT_EQ(f.Tracker().hWndTarget(), w);
    f.btnRemove_Click(c.button);
    EXPECT_EQ(f.RuleEntries(), c.after);
    EXPECT_EQ(f.RuleSelection(), c.selectedAfter);
    EXPECT_EQ(ButtonStates(f), c.buttons);
    EXPECT_EQ(f.Tracker().hWndTarget() == 0, c.changed);
  }
}

// Selecting is not an edit, so the target is held throughout.
TEST_F(RuleEditorTest, SelectionSetsTheButtonsAndDoubleClickDoesNothingMore) {
  Fill({u"1", u"2", u"3"});
  struct Case {
    int selection;
    std::vector<bool> buttons;
  };
  const Case cases[] = {{0, {true, true, false, true}},
                        {1, {true, true, true, true}},
                        {2, {true, true, true, false}},
                        {-1, {true, false, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    form().SetRuleSelection(c.selection);
    form().lstRemove_DblClick();
    EXPECT_EQ(form().RuleSelection(), c.selection);
    EXPECT_EQ(Buttons(), c.buttons);
  }
  form().SetRuleSelection(3);  // beyond the list: ignored
  // Still the -1 of the last row.
  EXPECT_EQ(form().RuleSelection(), -1);
  EXPECT_EQ(h.form->Tracker().hWndTarget(), a);
  // Numbers outside the four buttons must neither edit the list nor release the window.
  for (std::int16_t index : {4, -1, 100}) form().btnRemove_Click(static_cast<RuleButton>(index));
  EXPECT_EQ(form().RuleEntries(), (Entries{u"1", u"2", u"3"}));
  EXPECT_EQ(h.form->Tracker().hWndTarget(), a);
}

}  // namespace
}  // namespace stampix

namespace stampix {
namespace {

// The Delete key on the list is the delete button: the selected rule goes,
// the first entry is selected and the target released; other keys are
// left to the list.
TEST_F(RuleEditorTest, TheDeleteKeyOnTheListRemovesTheSelectedRule) {
  Fill({u"1", u"2", u"3"});
  form().SetRuleSelection(2);
  EXPECT_TRUE(form().lstRemove_KeyDown(VirtualKey::kDelete));
  EXPECT_EQ(form().RuleEntries(), (Entries{u"1", u"2"}));
  EXPECT_EQ(form().RuleSelection(), 0);
  EXPECT_TRUE(Released());

  for (const VirtualKey other :
       {VirtualKey::kUp, VirtualKey::kDown, VirtualKey::kHome, VirtualKey::kReturn}) {
    EXPECT_FALSE(form().lstRemove_KeyDown(other)) << static_cast<int>(other);
  }
  EXPECT_EQ(form().RuleEntries(), (Entries{u"1", u"2"}));

  form().SetRuleSelection(-1);
  EXPECT_TRUE(form().lstRemove_KeyDown(VirtualKey::kDelete)) << "taken, though nothing goes";
  EXPECT_EQ(form().RuleEntries(), (Entries{u"1", u"2"}));
}

}  // namespace
}  // namespace stampix
