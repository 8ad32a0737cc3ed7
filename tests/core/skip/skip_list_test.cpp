/*
 * Checks how the list of skipped programs cleans what is assigned to it, looks names up and
 * toggles them. Cleaning runs as a parameterised test over stored lists, under both ways of
 * comparing names. The others cover the size limit, toggling and empty names. Toggle's result
 * tells whether the program is in the list afterwards, so false can mean either removed or not
 * taken.
 */
#include "core/skip/skip_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stampix {
namespace {

using Names = std::vector<std::u16string>;

struct CleaningCase {
  const char* name;
  NameCase nameCase;
  Names stored;
  Names kept;
};

class SkipListCleaning : public ::testing::TestWithParam<CleaningCase> {};

// Trimming comes before comparing, so obs with a leading space is a repeat of obs. Of several
// repeats the first stays, with its own spelling: obs64.exe wins over OBS64.EXE.
TEST_P(SkipListCleaning, KeepsTrimmedDistinctNonEmptyEntriesInOrder) {
  SkipList list(GetParam().nameCase);
  list.Assign(GetParam().stored);
  EXPECT_EQ(list.Programs(), GetParam().kept);
}

// The case names become part of the test names, so GoogleTest needs them to be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    StoredLists, SkipListCleaning,
    ::testing::Values(
        CleaningCase{
            "Trimmed", NameCase::kSensitive, {u"  obs ", u"\tgimp\r\n"}, {u"obs", u"gimp"}},
        CleaningCase{"EmptyAndBlankDropped", NameCase::kSensitive, {u"", u"   ", u"obs"}, {u"obs"}},
        CleaningCase{"RepeatsDropped",
                     NameCase::kSensitive,
                     {u"obs", u" obs", u"gimp", u"obs"},
                     {u"obs", u"gimp"}},
        CleaningCase{
            "X11ClassesKeepTheirCase", NameCase::kSensitive, {u"Obs", u"obs"}, {u"Obs", u"obs"}},
        CleaningCase{"WindowsFileNamesIgnoreCase",
                     NameCase::kInsensitive,
                     {u"obs64.exe", u"OBS64.EXE", u"Obs64.Exe"},
                     {u"obs64.exe"}},
        CleaningCase{
            "NonLatinNamesKept", NameCase::kInsensitive, {u"редактор.exe"}, {u"редактор.exe"}}),
    [](const auto& info) { return info.param.name; });

TEST(SkipList, KeepsAtMostOneHundredPrograms) {
  Names stored;
  // The two letters are the remainder and the quotient of i by 26, so all 150 names differ: 0
  // gives pAa, 27 gives pBb. A repeat would be dropped and blur the count.
  for (int i = 0; i < 150; ++i) {
    // Appended: u"p" + a temporary trips GCC 12's -Wrestrict at -O3
    // (https://gcc.gnu.org/bugzilla/show_bug.cgi?id=105329).
    std::u16string name = u"p";
    name += static_cast<char16_t>(u'A' + i % 26);
    name += static_cast<char16_t>(u'a' + i / 26);
    stored.push_back(std::move(name));
  }
  SkipList list(NameCase::kSensitive);
  list.Assign(stored);
  ASSERT_EQ(list.Programs().size(), kMaxSkippedPrograms);
  // The first entries are kept and the surplus at the end is cut off.
  EXPECT_EQ(list.Programs().back(), stored[kMaxSkippedPrograms - 1]);
  EXPECT_FALSE(list.Toggle(u"one more")) << "the full list takes no new program";
  EXPECT_EQ(list.Programs().size(), kMaxSkippedPrograms);
  // Removal has to be tried before the limit is applied, or a full list could not be shortened by
  // toggling.
  EXPECT_FALSE(list.Toggle(stored[0])) << "but one in it can still be removed";
  EXPECT_EQ(list.Programs().size(), kMaxSkippedPrograms - 1);
}

TEST(SkipList, ToggleAddsThenRemovesWhateverTheCaseOnWindows) {
  SkipList list(NameCase::kInsensitive);
  EXPECT_TRUE(list.Toggle(u"obs64.exe"));
  EXPECT_TRUE(list.Contains(u"OBS64.exe"));
  // The other spelling finds the stored entry and removes it instead of adding a second one.
  EXPECT_FALSE(list.Toggle(u"OBS64.EXE"));
  EXPECT_FALSE(list.Contains(u"obs64.exe"));
  EXPECT_TRUE(list.Programs().empty());
}

TEST(SkipList, EmptyNameIsNeverSkippedNorAdded) {
  SkipList list(NameCase::kSensitive);
  // Blanks are trimmed first, which leaves an empty name that is not added.
  EXPECT_FALSE(list.Toggle(u"  "));
  EXPECT_TRUE(list.Programs().empty());
  list.Assign({u"obs"});
  // An empty name is what a window without a known program gives, so it must not match even when
  // the list has entries.
  EXPECT_FALSE(list.Contains(u""));
}

}  // namespace
}  // namespace stampix
