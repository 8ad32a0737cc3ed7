/*
 * Checks LoadSettings and SaveSettings against an in-memory store. Load tests put raw strings
 * under the setting keys, run the load into a RecordingTarget and compare what it received. Save
 * tests compare the store's whole contents with an exact map, so a leftover key fails them as
 * surely as a missing one, and several load the result back. Lists are stored as a count key plus
 * entries numbered from 1, and much of the checking concerns how odd counts are read. Each test
 * builds its own store, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/text/decimal.h"
#include "core/text/utf8.h"
#include "platform/sim/memory_settings_store.h"
#include "settings/settings_keys.h"
#include "settings/settings_load.h"
#include "settings/settings_save.h"

namespace stampix {
namespace {

// Records what the load hands over, in order.
class RecordingTarget final : public SettingsTarget {
 public:
  void SetTemplate(std::u16string text) override {
    calls.push_back("template");
    templateText = std::move(text);
  }
  // Called only when the option is on; there is no matching call for off, so the flag has to start
  // false.
  void CheckAmPm() override {
    calls.push_back("ampm");
    ampm = true;
  }
  void AppendRule(std::u16string entry) override {
    calls.push_back("rule");
    rules.push_back(std::move(entry));
  }
  void PlaceSlider(std::int16_t s) override {
    calls.push_back("slider");
    speed = s;
  }
  // The skip list and label setters leave no mark in calls, so the order check covers only the
  // template, AM/PM, rule and slider calls.
  void SetSkippedPrograms(std::vector<std::u16string> programs) override {
    skipped = std::move(programs);
  }
  void SetLabelChoices(std::vector<std::u16string> shown,
                       std::vector<std::u16string> hidden) override {
    labelsShown = std::move(shown);
    labelsHidden = std::move(hidden);
  }
  void SwitchTitleLabelsOff() override { titleLabels = false; }

  std::vector<std::string> calls;
  // Optional, so that a setter that was never called differs from one that was handed an empty or
  // zero value.
  std::optional<std::u16string> templateText;
  bool ampm = false;
  std::vector<std::u16string> rules;
  std::optional<int> speed;
  std::optional<std::vector<std::u16string>> skipped;
  std::optional<std::vector<std::u16string>> labelsShown;
  std::optional<std::vector<std::u16string>> labelsHidden;
  // Starts true because the load reports only the switch to off.
  bool titleLabels = true;
};

// For loads that must succeed. Tests with a failing store call LoadSettings themselves, since it
// returns false there.
RecordingTarget Load(MemorySettingsStore& store) {
  RecordingTarget target;
  EXPECT_EQ(LoadSettings(store, target), true);
  return target;
}

TEST(SettingsLoadTest, NothingStoredGivesTheFirstRunOptionsInLoadOrder) {
  MemorySettingsStore store;
  const RecordingTarget loaded = Load(store);
  EXPECT_EQ(loaded.templateText, u"$c - $tt");
  EXPECT_FALSE(loaded.ampm);
  EXPECT_EQ(loaded.rules, std::vector<std::u16string>{u" - Microsoft Internet Explorer"});
  EXPECT_EQ(loaded.speed, 250);
  // No "ampm" entry: with nothing stored the option is off and CheckAmPm is not called.
  EXPECT_EQ(loaded.calls, (std::vector<std::string>{"template", "rule", "slider"}));
  // Only the count keys are asked for, no numbered entry: a missing count means no entries, and
  // the single rule above comes from the defaults rather than from RemoveList1.
  EXPECT_EQ(store.ReadKeys(),
            (std::vector<std::u16string>{u"Format", u"AMPM", u"RemoveCount", u"Speed", u"SkipCount",
                                         u"LabelOnCount", u"LabelOffCount", u"TitleLabels"}));
  EXPECT_EQ(loaded.labelsShown, std::vector<std::u16string>{});
  EXPECT_EQ(loaded.labelsHidden, std::vector<std::u16string>{});
  EXPECT_TRUE(loaded.titleLabels);
}

TEST(SettingsLoadTest, AmPmIsOnOnlyForTrueInAnyCase) {
  struct Case {
    const char* stored;
    bool on;
  };
  // The whole string has to match apart from case: a leading space or an extra letter turns the
  // option off, and so do numbers such as 1 and -1.
  const Case cases[] = {{"TRUE", true},   {"True", true},  {"true", true}, {"tRuE", true},
                        {"1", false},     {"-1", false},   {"yes", false}, {"", false},
                        {" true", false}, {"truex", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    MemorySettingsStore store;
    store.Put(u"AMPM", Utf8ToUtf16(c.stored));
    EXPECT_EQ(Load(store).ampm, c.on);
  }
}

// A key that is present but empty is a stored choice; only a missing key brings in the default
// template.
TEST(SettingsLoadTest, StoredFormatIsTakenAsItIsEvenWhenEmpty) {
  MemorySettingsStore store;
  store.Put(u"Format", u"");
  EXPECT_EQ(Load(store).templateText, u"");
}

TEST(SettingsLoadTest, RemoveCountDecidesHowManyRulesAreRead) {
  struct Case {
    const char* stored;
    int entriesRead;  // RemoveList1..n
    bool firstRunRule;
  };
  // A count of -1, even with junk after it as in "-1x", gives the first-run rule; other negatives
  // and unreadable text give no rules. Halves go to the even neighbour, so "2.5" reads 2 entries
  // and "3.5" reads 4. "0100" reads 10, the value of its first three characters, and anything
  // above 100 stops at 100.
  const Case cases[] = {
      {"0", 0, false},     {"", 0, false},      {"abc", 0, false},   {"-1", 0, true},
      {"-1x", 0, true},    {"250", 100, false}, {"101", 100, false}, {"1000", 100, false},
      {"0100", 10, false}, {"2.5", 2, false},   {"3.5", 4, false},   {"-2", 0, false},
      {"-99", 0, false},   {" 3", 3, false},    {"100", 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    MemorySettingsStore store;
    store.Put(u"RemoveCount", Utf8ToUtf16(c.stored));
    // Storing 120 entries, more than the limit of 100, lets a load that runs past the limit show
    // up in the size. Each value contains its own key, so a shifted or swapped entry shows as
    // well.
    for (int i = 1; i <= 120; ++i) store.Put(RemoveListKey(i), u"rule" + RemoveListKey(i));
    const RecordingTarget loaded = Load(store);
    if (c.firstRunRule) {
      EXPECT_EQ(loaded.rules, std::vector<std::u16string>{u" - Microsoft Internet Explorer"});
    } else {
      // Has to be an ASSERT, because the loop below indexes up to entriesRead and a shorter list
      // would be read out of bounds.
      ASSERT_EQ(loaded.rules.size(), static_cast<std::size_t>(c.entriesRead));
      for (int i = 0; i < c.entriesRead; ++i) {
        EXPECT_EQ(loaded.rules[static_cast<std::size_t>(i)], u"rule" + RemoveListKey(i + 1));
      }
    }
  }
}

// The count alone sets the length. Gaps are kept as empty rules instead of being dropped, so later
// entries keep their positions.
TEST(SettingsLoadTest, MissingRuleKeysGiveEmptyEntriesInPlace) {
  MemorySettingsStore store;
  store.Put(u"RemoveCount", u"3");
  store.Put(u"RemoveList1", u"only");
  EXPECT_EQ(Load(store).rules, (std::vector<std::u16string>{u"only", u"", u""}));
}

TEST(SettingsLoadTest, SpeedIsReadAsAWholeNumber) {
  struct Case {
    const char* stored;
    int speed;
  };
  // Text that is no number gives 0, not the default 250, which is for a missing key. Values
  // outside 16 bits are clamped, not wrapped: 99999 becomes 32767 and -40000 becomes -32768.
  const Case cases[] = {{"2000", 2000}, {"0", 0},         {"-7", -7},        {"abc", 0},
                        {"12.5", 12},   {"99999", 32767}, {"-40000", -32768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    MemorySettingsStore store;
    store.Put(u"Speed", Utf8ToUtf16(c.stored));
    EXPECT_EQ(Load(store).speed, c.speed);
  }
}

TEST(SettingsLoadTest, AFailingStoreReadsAsDefaultsAndSaysSo) {
  MemorySettingsStore store;
  // Both stored values differ from the defaults: if they leaked through, the template would be
  // "$t" and the rule list empty.
  store.Put(u"Format", u"$t");
  store.Put(u"RemoveCount", u"0");
  store.FailReads(true);
  RecordingTarget loaded;
  EXPECT_FALSE(LoadSettings(store, loaded));
  EXPECT_EQ(loaded.templateText, u"$c - $tt");
  EXPECT_EQ(loaded.rules, std::vector<std::u16string>{u" - Microsoft Internet Explorer"});
  EXPECT_EQ(loaded.speed, 250);
}

TEST(SettingsLoadTest, AFailingStoreLeavesTheTitleLabelsAsAFirstRunHasThem) {
  MemorySettingsStore store;
  // Each stored value would change the result if it were read: one shown label, and the title
  // labels switched off.
  store.Put(u"LabelOnCount", u"1");
  store.Put(u"LabelOn1", u"XTerm");
  store.Put(u"TitleLabels", u"False");
  store.FailReads(true);
  RecordingTarget loaded;
  EXPECT_FALSE(LoadSettings(store, loaded));
  EXPECT_EQ(loaded.labelsShown, std::vector<std::u16string>{});
  EXPECT_EQ(loaded.labelsHidden, std::vector<std::u16string>{});
  EXPECT_TRUE(loaded.titleLabels);
}

TEST(SettingsLoadTest, TitleLabelChoicesAreReadByTheirCountsAndTheSwitchOnlyByFalse) {
  using Programs = std::vector<std::u16string>;
  struct Case {
    const char* name;
    std::vector<std::pair<std::u16string, std::u16string>> stored;
    Programs shown;
    Programs hidden;
    bool labels;
  };
  // Entries past the count are ignored and entries without a count are not read. A junk or
  // negative count gives an empty list, with no first-run meaning for negatives as RemoveCount has
  // for -1. Only "False", in any case, switches the labels off; "no" and an empty value leave them
  // on.
  const Case cases[] = {
      {"StoreOfAnOlderVersion", {{u"Format", u"$c"}, {u"SkipCount", u"0"}}, {}, {}, true},
      {"BothLists",
       {{u"LabelOnCount", u"2"},
        {u"LabelOn1", u"XTerm"},
        {u"LabelOn2", u"firefox"},
        {u"LabelOn3", u"beyond the count"},
        {u"LabelOffCount", u"1"},
        {u"LabelOff1", u"gedit"}},
       {u"XTerm", u"firefox"},
       {u"gedit"},
       true},
      {"EntriesWithoutCount", {{u"LabelOn1", u"XTerm"}, {u"LabelOff1", u"gedit"}}, {}, {}, true},
      {"JunkCounts", {{u"LabelOnCount", u"x"}, {u"LabelOffCount", u"-2"}}, {}, {}, true},
      {"MissingEntryReadsEmpty",
       {{u"LabelOffCount", u"2"}, {u"LabelOff1", u"a"}},
       {},
       {u"a", u""},
       true},
      {"SwitchedOff", {{u"TitleLabels", u"False"}}, {}, {}, false},
      {"SwitchedOffAnyCase", {{u"TitleLabels", u"FALSE"}}, {}, {}, false},
      {"JunkSwitchLeavesThemOn", {{u"TitleLabels", u"no"}}, {}, {}, true},
      {"EmptySwitchLeavesThemOn", {{u"TitleLabels", u""}}, {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySettingsStore store;
    for (const auto& [key, value] : c.stored) store.Put(key, value);
    const RecordingTarget loaded = Load(store);
    EXPECT_EQ(loaded.labelsShown, c.shown);
    EXPECT_EQ(loaded.labelsHidden, c.hidden);
    EXPECT_EQ(loaded.titleLabels, c.labels);
  }
}

TEST(SettingsLoadTest, SkippedProgramsAreReadByTheirCount) {
  using Programs = std::vector<std::u16string>;
  struct Case {
    const char* name;
    // Empty means the SkipCount key is not stored at all, so the stored entries must stay unread.
    std::optional<std::u16string> count;
    Programs stored;
    Programs read;
  };
  const Case cases[] = {
      {"StoreOfAnOlderVersion", std::nullopt, {u"obs"}, {}},
      {"Two", u"2", {u"obs", u"gimp", u"extra"}, {u"obs", u"gimp"}},
      {"MissingEntryReadsEmpty", u"2", {u"obs"}, {u"obs", u""}},
      {"Junk", u"abc", {u"obs"}, {}},
      {"Negative", u"-3", {u"obs"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySettingsStore store;
    if (c.count) store.Put(u"SkipCount", *c.count);
    for (std::size_t i = 0; i < c.stored.size(); ++i) {
      store.Put(SkipListKey(static_cast<int>(i + 1)), c.stored[i]);
    }
    // The optional has to be filled even where the expected list is empty, so the load must hand
    // over an empty list rather than skip the call.
    EXPECT_EQ(Load(store).skipped, c.read);
  }
}

TEST(SettingsLoadTest, NoMoreThanOneHundredSkippedProgramsAreRead) {
  MemorySettingsStore store;
  store.Put(u"SkipCount", u"5000");
  for (int i = 1; i <= 150; ++i) {
    std::u16string name = u"p";  // appended, for GCC bug 105329 (-Wrestrict at -O3)
    name += DecimalText(i);
    store.Put(SkipListKey(i), name);
  }
  const auto skipped = Load(store).skipped;
  ASSERT_TRUE(skipped.has_value());
  ASSERT_EQ(skipped->size(), 100u);
  // The size alone would not tell which hundred were read; the last name shows they are entries 1
  // to 100.
  EXPECT_EQ(skipped->back(), u"p100");
}

TEST(SettingsSaveTest, SkippedProgramsAreStoredBesideTheOptionsOnlyWhileThereAreSome) {
  MemorySettingsStore store;
  SavedOptions options{u"$c", false, 250, {u"a"}, {u"obs", u"ред.exe"}};
  ASSERT_TRUE(SaveSettings(store, options));
  const std::map<std::u16string, std::u16string> expected{
      {u"Format", u"$c"},     {u"AMPM", u"False"},        {u"Speed", u"250"},
      {u"RemoveCount", u"1"}, {u"RemoveList1", u"a"},     {u"SkipCount", u"2"},
      {u"SkipList1", u"obs"}, {u"SkipList2", u"ред.exe"},
  };
  EXPECT_EQ(store.Values(), expected);
  EXPECT_EQ(Load(store).skipped, options.skipped);
  EXPECT_EQ(store.counts().replaces, 1) << "in the same one-step save";

  // Saving an empty list removes the count and its entries together, unlike the rule list, which
  // keeps a count of 0.
  options.skipped.clear();
  ASSERT_TRUE(SaveSettings(store, options));
  EXPECT_EQ(store.Values().count(u"SkipCount"), 0u);
  EXPECT_EQ(store.Values().count(u"SkipList1"), 0u);
}

TEST(SettingsSaveTest, TitleLabelKeysAreWrittenOnlyWhileTheyHoldSomethingButTheDefault) {
  struct Case {
    const char* name;
    std::vector<std::u16string> shown;
    std::vector<std::u16string> hidden;
    bool labels;
    std::map<std::u16string, std::u16string> written;  // beyond the described options
  };
  const Case cases[] = {
      {"Nothing chosen", {}, {}, true, {}},
      {"Shown only",
       {u"XTerm", u"R&D"},
       {},
       true,
       {{u"LabelOnCount", u"2"}, {u"LabelOn1", u"XTerm"}, {u"LabelOn2", u"R&D"}}},
      {"Hidden only", {}, {u"gedit"}, true, {{u"LabelOffCount", u"1"}, {u"LabelOff1", u"gedit"}}},
      {"Switched off", {}, {}, false, {{u"TitleLabels", u"False"}}},
      {"All",
       {u"a"},
       {u"b"},
       false,
       {{u"LabelOnCount", u"1"},
        {u"LabelOn1", u"a"},
        {u"LabelOffCount", u"1"},
        {u"LabelOff1", u"b"},
        {u"TitleLabels", u"False"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySettingsStore store;
    // Neither key may outlive a save that does not write it. A stale count of 7 would make the
    // next load return seven labels, and a stale "False" would keep the labels off.
    store.Put(u"LabelOnCount", u"7");  // a previous save's, gone with the list
    store.Put(u"TitleLabels", u"False");
    SavedOptions options{u"$c", false, 250, {}, {}, c.shown, c.hidden, c.labels};
    ASSERT_TRUE(SaveSettings(store, options));
    std::map<std::u16string, std::u16string> expected{
        {u"Format", u"$c"}, {u"AMPM", u"False"}, {u"Speed", u"250"}, {u"RemoveCount", u"0"}};
    // insert never overwrites an existing key, which is fine here because the cases add only label
    // keys to the four base ones.
    expected.insert(c.written.begin(), c.written.end());
    EXPECT_EQ(store.Values(), expected);
    const RecordingTarget loaded = Load(store);
    EXPECT_EQ(loaded.labelsShown, c.shown) << "read back as saved";
    EXPECT_EQ(loaded.labelsHidden, c.hidden);
    EXPECT_EQ(loaded.titleLabels, c.labels);
  }
}

TEST(SettingsSaveTest, WritesExactlyTheOptionKeysInOneReplace) {
  MemorySettingsStore store;
  // Five old rules against the two saved below: RemoveList3 to RemoveList5 must go too, not just
  // be hidden by the lower count.
  for (int i = 1; i <= 5; ++i) store.Put(RemoveListKey(i), u"old");
  // These two keys are not part of the saved options, and the exact comparison below requires that
  // the replace drops them as well.
  store.Put(u"ShowNow", u"Y");
  store.Put(u"Unrelated", u"x");

  ASSERT_TRUE(SaveSettings(store, {u"$c", true, 1234, {u"a", u"b"}, {}}));
  const std::map<std::u16string, std::u16string> expected{
      {u"Format", u"$c"},     {u"AMPM", u"True"},     {u"Speed", u"1234"},
      {u"RemoveCount", u"2"}, {u"RemoveList1", u"a"}, {u"RemoveList2", u"b"},
  };
  EXPECT_EQ(store.Values(), expected);
  EXPECT_EQ(store.counts().replaces, 1);
  // The save may not touch the store with single writes or deletes beside the replace, since a
  // failure between such steps could leave a mix of old and new options.
  EXPECT_EQ(store.counts().saves + store.counts().deletes + store.counts().sectionDeletes, 0);
}

// The explicit 0 matters: a missing RemoveCount is read as a first run and would yield the default
// rule.
TEST(SettingsSaveTest, EmptyRuleListIsStoredAsCountZeroAndAmPmOffAsFalse) {
  MemorySettingsStore store;
  ASSERT_TRUE(SaveSettings(store, {u"", false, 1, {}, {}}));
  const std::map<std::u16string, std::u16string> expected{
      {u"Format", u""}, {u"AMPM", u"False"}, {u"Speed", u"1"}, {u"RemoveCount", u"0"}};
  EXPECT_EQ(store.Values(), expected);
  // A later start must not bring the first-run rule back.
  EXPECT_TRUE(Load(store).rules.empty());
}

TEST(SettingsSaveTest, AFailedReplaceKeepsThePreviousOptionsWhole) {
  MemorySettingsStore store;
  ASSERT_TRUE(SaveSettings(store, {u"old", true, 500, {u"x", u"y", u"z"}, {}}));
  // A copy, so the failed save below cannot change what it is compared with.
  const auto before = store.Values();
  store.FailReplace(true);
  EXPECT_FALSE(SaveSettings(store, {u"new", false, 10, {}, {}}));
  EXPECT_EQ(store.Values(), before);
}

TEST(SettingsRoundTripTest, SaveThenLoadGivesTheSameOptionsEntryForEntry) {
  // Empty rules at both ends catch a save or load that trims the list, the padded ones catch
  // trimming of the text, and the last character of the mixed-script rule takes two UTF-16 units.
  const std::vector<std::u16string> rules{
      u"",
      u"  leading",
      u"trailing  ",
      u">>>",
      u"Report>>>Rpt",
      u"a>>>b>>>c",
      u" - Microsoft Internet Explorer",
      u"\u0420\u0435\u0434\u0430\u043a\u0442\u043e\u0440 \u7de8\u96c6 \U0001F600",
      u"",
  };
  MemorySettingsStore store;
  const std::u16string format = u"  \u2022\u2022  $c  $tt ";
  ASSERT_TRUE(SaveSettings(store, {format, true, 777, rules, {}}));
  const RecordingTarget loaded = Load(store);
  EXPECT_EQ(loaded.templateText, format);
  EXPECT_TRUE(loaded.ampm);
  EXPECT_EQ(loaded.rules, rules);
  EXPECT_EQ(loaded.speed, 777);
}

}  // namespace
}  // namespace stampix
