#include "ui/layout.h"

#include <gtest/gtest.h>
#include <stampix/version.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/composer/token_values.h"
#include "core/text/utf8.h"

namespace stampix {
namespace {

// At 15 twips to the pixel, 3120 by 3825 twips make 208 by 255 pixels.
TEST(LayoutTest, WindowIsStampixAt3120By3825Twips) {
  EXPECT_EQ(kWindowCaption, u"Stampix");
  EXPECT_EQ(kClientWidth / kTwipsPerPixel, 208);
  EXPECT_EQ(kClientHeight / kTwipsPerPixel, 255);
}

TEST(LayoutTest, ControlNamesAreUniqueAndParentsExist) {
  std::set<std::string_view> names;
  for (const ControlEntry& c : Controls()) {
    SCOPED_TRACE(std::string(c.name));
    // insert reports false for a name already seen, so a duplicate fails here; a lookup by name
    // could return only one of the two.
    EXPECT_TRUE(names.insert(c.name).second);
    if (!c.parent.empty()) {
      EXPECT_NE(FindControl(c.parent), nullptr);
    }
  }
  EXPECT_EQ(FindControl("nothing"), nullptr);
}

TEST(LayoutTest, EachSingleControlIsFoundByItsRole) {
  struct Case {
    ControlRole role;
    std::string_view name;
    ControlKind kind;
  };
  const Case cases[] = {
      {ControlRole::kLogo, "imgSysIcons(2)", ControlKind::kImage},
      {ControlRole::kTitle, "lblHelp(0)", ControlKind::kLabel},
      {ControlRole::kVersionLabel, "lblHelp(3)", ControlKind::kLabel},
      {ControlRole::kAboutLabel, "lblHelp(1)", ControlKind::kLabel},
      {ControlRole::kFormatField, "txtFormat", ControlKind::kComboBox},
      {ControlRole::kAmPmBox, "chkOptions(0)", ControlKind::kCheckBox},
      {ControlRole::kRuleField, "txtRemove", ControlKind::kTextBox},
      {ControlRole::kRuleList, "lstRemove", ControlKind::kListBox},
      {ControlRole::kSpeedTrack, "picSpeed", ControlKind::kSliderTrack},
      {ControlRole::kSpeedBar, "shpSpeed", ControlKind::kFilledRect},
      {ControlRole::kSpeedReadout, "lblSpeed", ControlKind::kLabel},
      {ControlRole::kTimer, "Timer1", ControlKind::kTimer},
      {ControlRole::kMenu, "mnuMain", ControlKind::kMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const ControlEntry* entry = EntryFor(c.role);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, c.name);
    EXPECT_EQ(entry->kind, c.kind);
    int holders = 0;
    for (const ControlEntry& other : Controls()) holders += other.role == c.role ? 1 : 0;
    EXPECT_EQ(holders, 1);
  }
}

TEST(LayoutTest, ArrayMembersShareTheirArraysRole) {
  for (const ControlEntry& c : Controls()) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(c.role == ControlRole::kRuleButton, RuleButtonOf(c.name).has_value());
    EXPECT_EQ(c.role == ControlRole::kMenuItem, MenuItemOf(c.name).has_value());
    EXPECT_EQ(c.role == ControlRole::kFieldLabel, !c.labelFor.empty());
    EXPECT_EQ(c.role == ControlRole::kDecoration, c.kind == ControlKind::kLine);
  }
}

// Indexes must be unique, nine in number and equal to the place in this list, which together
// leaves no gap: 0 is txtFormat, 8 is picSpeed. The buttons do not follow their array numbers:
// btnRemove(2) comes at 5, before btnRemove(1) at 6.
TEST(LayoutTest, FocusMovesInTheFormOrder) {
  const std::string_view order[] = {"txtFormat",    "chkOptions(0)", "txtRemove",
                                    "btnRemove(0)", "lstRemove",     "btnRemove(2)",
                                    "btnRemove(1)", "btnRemove(3)",  "picSpeed"};
  std::set<int> used;
  for (const ControlEntry& c : Controls()) {
    if (c.tabIndex >= 0) {
      EXPECT_TRUE(used.insert(c.tabIndex).second) << c.name;
    }
  }
  ASSERT_EQ(used.size(), std::size(order));
  for (std::size_t i = 0; i < std::size(order); ++i) {
    SCOPED_TRACE(std::string(order[i]));
    const ControlEntry* c = FindControl(order[i]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tabIndex, static_cast<int>(i));
  }
}

// Marlett draws these letters as symbols, so caption and font belong together: without the font a
// button would show a bare b or r. accessibleName carries the meaning as text. Delete and the two
// moves need a selected rule, so they start disabled.
TEST(LayoutTest, RuleButtonsUseMarlettSymbolsAndOnlyAddStartsEnabled) {
  struct Case {
    std::string_view name;
    std::u16string_view caption;
    float size;
    std::u16string_view tooltip;
    bool enabled;
    std::u16string_view accessibleName;
  };
  const Case cases[] = {{"btnRemove(0)", u"b", 9.75f, u"Add To List", true, u"Add"},
                        {"btnRemove(1)", u"r", 9.0f, u"Delete Selected Item", false, u"Delete"},
                        {"btnRemove(2)", u"5", 12.0f, u"Move Selected Up", false, u"Move up"},
                        {"btnRemove(3)", u"6", 12.0f, u"Move Selected Down", false, u"Move down"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const ControlEntry* b = FindControl(c.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, ControlKind::kButton);
    EXPECT_EQ(b->caption, c.caption);
    EXPECT_EQ(b->font.name, u"Marlett");
    EXPECT_EQ(b->font.sizePt, c.size);
    EXPECT_EQ(b->font.charset, 2);
    EXPECT_EQ(b->font.weight, 500);
    EXPECT_EQ(b->tooltip, c.tooltip);
    EXPECT_EQ(b->enabled, c.enabled);
    EXPECT_EQ(b->accessibleName, c.accessibleName);
  }
}

// A name counts only if it is the array name, an opening bracket, digits alone and a closing
// bracket at the very end. Signs, blanks, trailing text and another array's name give nullopt.
// Leading zeros are fine, so (007) gives 7. The last row, 2147483648, is one more than a 32-bit
// int can hold.
TEST(LayoutTest, ArrayIndexReadsOnlyAWholeMemberName) {
  struct Case {
    std::string_view name;
    std::optional<int> index;
  };
  const Case cases[] = {
      {"btnRemove(0)", 0},
      {"btnRemove(3)", 3},
      {"btnRemove(12)", 12},
      {"btnRemove(007)", 7},
      {"btnRemove(999999999)", 999999999},
      {"btnRemove", std::nullopt},
      {"btnRemove(", std::nullopt},
      {"btnRemove()", std::nullopt},
      {"btnRemove(x)", std::nullopt},
      {"btnRemove(-1)", std::nullopt},
      {"btnRemove(+1)", std::nullopt},
      {"btnRemove( 1)", std::nullopt},
      {"btnRemove(1)x", std::nullopt},
      {"btnRemove(1", std::nullopt},
      {"btnRemoveX(1)", std::nullopt},
      {"lstRemove(1)", std::nullopt},
      // Beyond an int: refused, not thrown or wrapped.
      {"btnRemove(99999999999999999999)", std::nullopt},
      {"btnRemove(2147483648)", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(ArrayIndex(c.name, "btnRemove"), c.index);
  }
}

// Goes from the enum to the table entry and back through the entry's name, so a renumbered value
// or a renamed entry fails on one leg or the other.
TEST(LayoutTest, EveryRuleButtonAndMenuItemHasOneEntryThatNamesItBack) {
  for (const RuleButton button : kRuleButtons) {
    SCOPED_TRACE(IndexOf(button));
    const ControlEntry* entry = EntryOf(button);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, ControlKind::kButton);
    EXPECT_EQ(RuleButtonOf(entry->name), button);
  }
  for (const MenuItem item : kMenuItems) {
    SCOPED_TRACE(IndexOf(item));
    const ControlEntry* entry = EntryOf(item);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, ControlKind::kMenuItem);
    EXPECT_EQ(MenuItemOf(entry->name), item);
  }
  EXPECT_EQ(EntryOf(MenuItem::kExit)->caption, u"E&xit");
  // One past the last member of either array has no value, and mnuMain is the parent of the items,
  // not an item. A RuleButton cast from 4 has no entry either, so callers of EntryOf must be ready
  // for null.
  EXPECT_EQ(RuleButtonOf("btnRemove(4)"), std::nullopt);
  EXPECT_EQ(MenuItemOf("mnuMenu(3)"), std::nullopt);
  EXPECT_EQ(MenuItemOf("mnuMain"), std::nullopt);
  EXPECT_EQ(EntryOf(static_cast<RuleButton>(4)), nullptr);
}

// The replacement depends on font and letter together: in Marlett b becomes a plus sign and 5 an
// upward triangle, while a caption in an ordinary font comes back as it is, ampersand included.
TEST(LayoutTest, SymbolButtonsFallBackToCommonCharactersAndOtherCaptionsStay) {
  struct Case {
    std::string_view name;
    std::u16string_view shown;
  };
  const Case cases[] = {{"btnRemove(0)", u"+"},      {"btnRemove(1)", u"\u00D7"},
                        {"btnRemove(2)", u"\u25B2"}, {"btnRemove(3)", u"\u25BC"},
                        {"chkOptions(0)", u"&AMPM"}, {"lblHelp(2)", u"Format:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const ControlEntry* entry = FindControl(c.name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(UsesSymbolFont(*entry), c.name.starts_with("btnRemove"));
    EXPECT_EQ(CaptionWithoutSymbolFont(*entry), c.shown);
  }
  // A letter of the symbol font without a known picture keeps its caption;
  // a "b" in a common font is just a "b".
  ControlEntry unknown = *FindControl("btnRemove(0)");
  // A copy is edited, so the table that the other tests read stays as it is.
  unknown.caption = u"q";
  EXPECT_EQ(CaptionWithoutSymbolFont(unknown), u"q");
  ControlEntry plain = *FindControl("btnRemove(0)");
  plain.font = FontChoice{};
  EXPECT_EQ(CaptionWithoutSymbolFont(plain), u"b");
}

// TabOrder returns pointers into the table it is given, so the table must outlive the result. A
// tabIndex of -1 marks a control that takes no focus: two of the five entries here are dropped and
// the rest come out as a, b, c.
TEST(LayoutTest, TabOrderSortsByTabIndexAndLeavesOutWhatTakesNoFocus) {
  const auto entry = [](std::string_view name, int tabIndex) {
    ControlEntry e;
    e.name = name;
    e.tabIndex = tabIndex;
    return e;
  };
  // Out of order, as the table itself is not.
  const ControlEntry table[] = {entry("c", 2), entry("none", -1), entry("a", 0), entry("b", 1),
                                entry("none either", -1)};
  std::vector<std::string_view> names;
  for (const ControlEntry* entry : TabOrder(table)) names.push_back(entry->name);
  EXPECT_EQ(names, (std::vector<std::string_view>{"a", "b", "c"}));

  // Without an argument it sorts the form's own controls, the same nine as in the focus test.
  const std::vector<const ControlEntry*> form = TabOrder();
  ASSERT_EQ(form.size(), 9u);
  EXPECT_EQ(form.front()->name, "txtFormat");
  EXPECT_EQ(form.back()->name, "picSpeed");
}

// A named font may be absent where the program runs, and the family then tells what sort of face
// to look for. Controls in other fonts are not checked.
TEST(LayoutTest, NamedFontsSayTheirKindSoASubstituteIsAlike) {
  for (const ControlEntry& entry : Controls()) {
    SCOPED_TRACE(std::string(entry.name));
    if (entry.font.name == u"Times New Roman") {
      EXPECT_EQ(entry.font.family, FontFamily::kSerif);
    }
    if (entry.font.name == u"Arial") {
      EXPECT_EQ(entry.font.family, FontFamily::kSansSerif);
    }
  }
  // The loop would also pass if no control used these fonts, so one entry is checked by name.
  EXPECT_EQ(FindControl("lblHelp(0)")->font.family, FontFamily::kSerif);
}

TEST(LayoutTest, SliderPartsLiveInsideTheTrackAndTheReadoutTakesNoMouse) {
  const ControlEntry* track = FindControl("picSpeed");
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->width, 2895);
  for (std::string_view name : {"shpSpeed", "lblSpeed"}) {
    const ControlEntry* c = FindControl(name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->parent, "picSpeed");
  }
  // The readout lies inside the track, so if it were enabled it could take the clicks meant for
  // picSpeed.
  EXPECT_FALSE(FindControl("lblSpeed")->enabled);
}

// Sizes and offsets count UTF-16 units, and runs of blanks matter: preset 3 has two between its
// codes. Preset 5 begins with two blanks, two bullets and two blanks, six units in all, and ends
// with bullets at 18 and 19, which makes its 20. An edit that trims blanks or straightens the
// quotation marks fails here.
TEST(LayoutTest, PresetsAreThirteenInOrderWithTheirExactCodePoints) {
  const auto presets = PresetTemplates();
  ASSERT_EQ(presets.size(), 13u);
  EXPECT_EQ(presets[0], u"$c - $tt");
  EXPECT_EQ(presets[3], u"$c  $t");
  EXPECT_EQ(presets[12], u"$c Sucks");
  EXPECT_EQ(presets[5].size(), 20u);
  EXPECT_EQ(presets[6].size(), 28u);
  EXPECT_EQ(presets[11].size(), 22u);
  EXPECT_EQ(presets[5].substr(0, 6), u"  \u2022\u2022  ");
  EXPECT_EQ(presets[5].substr(18), u"\u2022\u2022");
  EXPECT_EQ(presets[11].substr(0, 5), u" \u201C$c\u201D");
  // The field starts out with the first preset, so the two have to be changed together.
  EXPECT_EQ(FindControl("txtFormat")->caption, presets[0]);
  EXPECT_EQ(FindControl("txtFormat")->font.charset, 177);
}

// Padding applies to the minor alone and never cuts it: 4 gives 04, 100 stays 100, and the major
// is written as it is.
TEST(LayoutTest, VersionLabelWritesTheMinorWithAtLeastTwoDigits) {
  struct Case {
    int major;
    int minor;
    std::u16string_view label;
  };
  const Case cases[] = {{1, 4, u"v1.04"},
                        {1, 46, u"v1.46"},
                        {1, 100, u"v1.100"},
                        {2, 0, u"v2.00"},
                        {10, 9, u"v10.09"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minor);
    EXPECT_EQ(VersionLabel(c.major, c.minor), c.label);
  }
  // Compared with the version constants, so a new version number needs no edit here.
  EXPECT_EQ(CurrentVersionLabel(), VersionLabel(kVersionMajor, kVersionMinor));
}

// The ampersand stands before the letter that serves as the access key, so E&xit answers to x.
TEST(LayoutTest, MenuHasItsThreeItems) {
  const std::pair<std::string_view, std::u16string_view> items[] = {
      {"mnuMenu(0)", u"&Disable"}, {"mnuMenu(1)", u"&Options"}, {"mnuMenu(2)", u"E&xit"}};
  for (const auto& [name, caption] : items) {
    const ControlEntry* c = FindControl(name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->caption, caption);
    EXPECT_EQ(c->parent, "mnuMain");
  }
}

}  // namespace
}  // namespace stampix

namespace stampix {
namespace {

// Every control a user can reach has a name a screen reader can say, and
// the words come from the label beside it, never from what it holds.
TEST(LayoutTest, EveryControlThatTakesTheFocusHasAName) {
  struct Case {
    std::string_view control;
    std::u16string_view name;
  };
  const Case cases[] = {
      {"txtFormat", u"Format"},
      {"chkOptions(0)", u"AMPM"},
      {"txtRemove", u"Remove \\ Replace"},
      {"btnRemove(0)", u"Add"},
      {"lstRemove", u"Rules"},
      {"btnRemove(2)", u"Move up"},
      {"btnRemove(1)", u"Delete"},
      {"btnRemove(3)", u"Move down"},
      {"picSpeed", u"Speed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control));
    const ControlEntry* entry = FindControl(c.control);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(AccessibleNameOf(*entry), c.name);
  }
  for (const ControlEntry* entry : TabOrder()) {
    EXPECT_FALSE(AccessibleNameOf(*entry).empty()) << entry->name;
  }
}

TEST(LayoutTest, EachLabelPrecedesTheControlItNames) {
  const auto controls = Controls();
  int labels = 0;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].labelFor.empty()) continue;
    ++labels;
    EXPECT_EQ(controls[i].kind, ControlKind::kLabel) << controls[i].name;
    ASSERT_LT(i + 1, controls.size());
    EXPECT_EQ(controls[i + 1].name, controls[i].labelFor)
        << "the next control is the one named, for the preceding-label rule";
    EXPECT_EQ(LabelOf(controls[i + 1]), &controls[i]);
  }
  EXPECT_EQ(labels, 3);
}

TEST(LayoutTest, AccessKeyMarksAreNoPartOfAName) {
  ControlEntry entry;
  entry.caption = u"Save && &Quit";
  EXPECT_EQ(AccessibleNameOf(entry), u"Save & Quit");
  entry.caption = u"ends in &";
  EXPECT_EQ(AccessibleNameOf(entry), u"ends in ");
}

// The tooltip where the template is typed lists every token the composer
// replaces, each at the start of a line.
TEST(LayoutTest, TheFormatTooltipExplainsEveryTokenAndTheRuleTooltipBothForms) {
  const ControlEntry* format = FindControl("txtFormat");
  ASSERT_NE(format, nullptr);
  std::vector<std::u16string_view> tokens{kCaptionToken};
  for (const TokenSpec& token : kTokens) tokens.push_back(token.text);
  for (const std::u16string_view token : tokens) {
    std::u16string line(u"\n");
    line.append(token).push_back(u':');
    EXPECT_NE(format->tooltip.find(line), std::u16string_view::npos) << Utf16ToUtf8(token);
  }
  const ControlEntry* rule = FindControl("txtRemove");
  ASSERT_NE(rule, nullptr);
  EXPECT_NE(rule->tooltip.find(u"FIND>>>REPLACEMENT"), std::u16string_view::npos);
  EXPECT_NE(rule->tooltip.find(u"removes every TEXT"), std::u16string_view::npos);
}

}  // namespace
}  // namespace stampix
