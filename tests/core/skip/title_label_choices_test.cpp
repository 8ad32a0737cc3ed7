/*
 * Checks the user's per-program choice of showing or hiding a label, and how it overrides what was
 * detected for the window. Programs sit in a shown or a hidden list, and a name in neither follows
 * the detection. The tests cover moving a name between the lists, loading stored lists, and the
 * size limit.
 */
#include "core/skip/title_label_choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stampix {
namespace {

using Programs = std::vector<std::u16string>;

TEST(LabelShows, TheUsersChoiceWinsOverWhatTheWindowSays) {
  const struct {
    LabelChoice choice;
    bool drawsOwn;
    bool shows;
  } cases[] = {
      {LabelChoice::kAsDetected, true, true}, {LabelChoice::kAsDetected, false, false},
      {LabelChoice::kShown, false, true},     {LabelChoice::kShown, true, true},
      {LabelChoice::kHidden, true, false},    {LabelChoice::kHidden, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LabelShows(c.choice, c.drawsOwn), c.shows)
        << static_cast<int>(c.choice) << " " << c.drawsOwn;
  }
}

TEST(TitleLabelChoices, AProgramIsInOneListAtATimeAndNamesCompareAsThePlatformDoes) {
  TitleLabelChoices choices(NameCase::kInsensitive);
  EXPECT_TRUE(choices.Choose(u" XTerm ", true));
  EXPECT_EQ(choices.ChoiceFor(u"xterm"), LabelChoice::kShown);
  // Another spelling of the same program moves it to the other list, and the newest spelling is
  // the one stored; the blanks around the first one were trimmed.
  EXPECT_TRUE(choices.Choose(u"XTERM", false));
  EXPECT_EQ(choices.ChoiceFor(u"XTerm"), LabelChoice::kHidden);
  EXPECT_EQ(choices.Shown(), Programs{});
  EXPECT_EQ(choices.Hidden(), Programs{u"XTERM"});
  EXPECT_TRUE(choices.Choose(u"xterm", false)) << "the same choice again holds";
  EXPECT_EQ(choices.Hidden().size(), 1u);
  EXPECT_FALSE(choices.Choose(u"  ", true)) << "no name, no choice";
  EXPECT_EQ(choices.ChoiceFor(u""), LabelChoice::kAsDetected);

  TitleLabelChoices sensitive(NameCase::kSensitive);
  sensitive.Choose(u"Foo", true);
  EXPECT_EQ(sensitive.ChoiceFor(u"foo"), LabelChoice::kAsDetected);
}

TEST(TitleLabelChoices, AssignCleansTheStoredListsAndTheFirstListWins) {
  TitleLabelChoices choices(NameCase::kInsensitive);
  // Blanks are trimmed, and empty names and repeats dropped. "A" repeats "a"; "B" goes because "b"
  // is already in the shown list, which is read first.
  choices.Assign({u"a", u"", u" b ", u"A"}, {u"c", u"B", u"c", u"d"});
  EXPECT_EQ(choices.Shown(), (Programs{u"a", u"b"}));
  EXPECT_EQ(choices.Hidden(), (Programs{u"c", u"d"}));
  EXPECT_EQ(choices.ChoiceFor(u"b"), LabelChoice::kShown);
}

TEST(TitleLabelChoices, EachListHoldsAtMostItsLimit) {
  TitleLabelChoices choices(NameCase::kSensitive);
  for (std::size_t i = 0; i < kMaxLabelChoices; ++i) {
    // Names of 1, 2, 3 and more x are all different, so each takes a place of its own until the
    // shown list is full.
    ASSERT_TRUE(choices.Choose(std::u16string(i + 1, u'x'), true));
  }
  choices.Choose(u"hidden", false);
  // Room has to be checked before the name leaves the hidden list, or a refused move would lose
  // the user's earlier choice.
  EXPECT_FALSE(choices.Choose(u"hidden", true)) << "no room: the choice stays as it was";
  EXPECT_EQ(choices.ChoiceFor(u"hidden"), LabelChoice::kHidden);
  EXPECT_EQ(choices.Shown().size(), kMaxLabelChoices);
}

}  // namespace
}  // namespace stampix
