/*
 * Runs the settings store against the real registry, each test under its own key that is deleted
 * afterwards. Values are saved and read through the store, while small helpers and direct API
 * calls look at the registry from outside or plant data there. The longest test interrupts
 * ReplaceSection at one write after another and lets a fresh store recover, which its first read
 * does. The outcome must be one complete set of options, never a mixture.
 */
#include "platform/win32/registry_settings_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/windows_api.h"

namespace stampix::win32 {
namespace {

// Each test gets a key of its own, so runs in parallel never meet.
std::wstring PrivateKeyPath() {
  // The process id separates parallel processes, the counter the tests within one.
  static int counter = 0;
  return L"Software\\Quillon\\StampixTest-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
         std::to_wstring(++counter);
}

// What the registry holds, read with the plain API rather than the store.
std::vector<std::wstring> ValueNamesOf(const std::wstring& path) {
  HKEY key = nullptr;
  std::vector<std::wstring> names;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    // A missing key gives the same empty list as a key without values; tests that care about the
    // difference ask KeyExists.
    return names;
  }
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    // Set anew in each round, because the call takes the buffer size in it and returns the length
    // of the name, without the NUL.
    DWORD length = 256;
    if (::RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    names.emplace_back(name, length);
  }
  ::RegCloseKey(key);
  // The registry promises no order of enumeration, so sorting makes the lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

bool KeyExists(const std::wstring& path) {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  ::RegCloseKey(key);
  return true;
}

class RegistrySettingsStoreTest : public ::testing::Test {
 protected:
  // Removes subkeys too, such as the Previous key an interrupted save can leave behind.
  void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }

  // Must stay ahead of store_, which is initialized from it.
  std::wstring path_ = PrivateKeyPath();
  RegistrySettingsStore store_{path_};
};

TEST_F(RegistrySettingsStoreTest, ValuesComeBackExactly) {
  const std::u16string long_value(40000, u'x');
  const struct {
    const char* what;
    std::u16string key;
    std::u16string value;
  } cases[] = {
      {"empty", u"Format", u""},
      {"template", u"Format", u"$c - $tt"},
      {"Cyrillic, CJK, Hebrew", u"RemoveList1", u"Заголовок — 日本語 — עברית"},
      {"outside the BMP", u"RemoveList2", u"🕐 clock 🕑"},
      {"blanks kept", u"RemoveList3", u"  - Microsoft Internet Explorer  "},
      {"non-Latin key", u"Ключ", u"значение"},
      {"long", u"Long", long_value},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(store_.SaveSetting(c.key, c.value));
    EXPECT_EQ(store_.GetSetting(c.key, u"default"), c.value);
  }
}

TEST_F(RegistrySettingsStoreTest, MissingKeyOrSectionReadsAsTheDefault) {
  // Nothing has been saved yet, so the key itself is missing here; below, the key exists and only
  // the value is missing.
  EXPECT_EQ(store_.GetSetting(u"Format", u"$c - $tt"), u"$c - $tt");
  ASSERT_TRUE(store_.SaveSetting(u"Speed", u"250"));
  EXPECT_EQ(store_.GetSetting(u"RemoveCount", u"-1"), u"-1");
}

TEST_F(RegistrySettingsStoreTest, EveryReadSeesTheRegistryAsItIsNow) {
  // An empty value is read once before the outside change, so a store that kept what it had read
  // would fail the second check.
  ASSERT_TRUE(store_.SaveSetting(u"ShowNow", u""));
  EXPECT_EQ(store_.GetSetting(u"ShowNow", u""), u"");
  // Another writer, behind the store's back.
  const wchar_t data[] = L"Y";
  ASSERT_EQ(
      ::RegSetKeyValueW(HKEY_CURRENT_USER, path_.c_str(), L"ShowNow", REG_SZ, data, sizeof(data)),
      ERROR_SUCCESS);
  EXPECT_EQ(store_.GetSetting(u"ShowNow", u""), u"Y");
}

// Junk as a hand edit or another program may leave: never a crash, never a
// failure that would keep the save from replacing it.
TEST_F(RegistrySettingsStoreTest, AValueOfAnotherTypeOrOfMegabytesReadsAsTheDefault) {
  const DWORD number = 7;
  const BYTE binary[] = {0x41, 0x00, 0x42};
  // The literal adds its own NUL to the two written out, which gives the double NUL that ends a
  // list of strings.
  const wchar_t multi[] = L"a\0b\0";
  // Ten characters past the limit, before the terminator is counted.
  const std::wstring huge(RegistrySettingsStore::kMaxValueBytes / sizeof(wchar_t) + 10, L'x');
  const struct {
    const char* what;
    DWORD type;
    const void* data;
    DWORD bytes;
  } cases[] = {
      {"REG_DWORD", REG_DWORD, &number, sizeof number},
      {"REG_BINARY", REG_BINARY, binary, sizeof binary},
      {"REG_MULTI_SZ", REG_MULTI_SZ, multi, sizeof multi},
      {"REG_NONE, empty", REG_NONE, nullptr, 0},
      {"over a megabyte", REG_SZ, huge.c_str(), static_cast<DWORD>((huge.size() + 1) * 2)},
  };
  // Every case overwrites the same value, so the loop also shows that one kind of junk can follow
  // another.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(
        ::RegSetKeyValueW(HKEY_CURRENT_USER, path_.c_str(), L"Speed", c.type, c.data, c.bytes),
        ERROR_SUCCESS);
    EXPECT_EQ(store_.GetSetting(u"Speed", u"250"), u"250");
  }
  // Text all the same: taken as it stands, nothing expanded.
  const wchar_t expandable[] = L"%SystemRoot% $tt";
  ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, path_.c_str(), L"Format", REG_EXPAND_SZ,
                              expandable, sizeof expandable),
            ERROR_SUCCESS);
  EXPECT_EQ(store_.GetSetting(u"Format", u""), u"%SystemRoot% $tt");
}

// What a fresh store (the next start) reads for every value of the key.
std::map<std::u16string, std::u16string> AsTheNextStartSeesIt(const std::wstring& path) {
  RegistrySettingsStore next(path, [] {});
  std::map<std::u16string, std::u16string> seen;
  next.GetSetting(u"Format", u"");  // the first read puts back a save cut short
  // The names are listed only after that first read; taken earlier, they would describe the
  // half-finished state.
  for (const std::wstring& name : ValueNamesOf(path)) {
    const std::u16string key(name.begin(), name.end());
    // An empty optional means the read failed. It is turned into a text that neither set contains,
    // so a failure cannot pass for a valid state.
    seen[key] = next.GetSetting(key, u"missing").value_or(u"failed");
  }
  return seen;
}

TEST_F(RegistrySettingsStoreTest, ASaveCutShortAtAnyWriteLeavesTheOldOrTheNewOptionsWhole) {
  // A local type, so the catch below takes only the planned interruption and any other exception
  // still fails the test.
  struct CutShort {};
  // The sets differ in both directions: the old one has values the new one must remove, the new
  // one adds Speed, and AMPM changes only in case. A mixture therefore equals neither.
  const SettingEntries oldSet = {{u"Format", u"old $tt"}, {u"AMPM", u"TRUE"},
                                 {u"RemoveCount", u"3"},  {u"RemoveList1", u"a"},
                                 {u"RemoveList2", u"b"},  {u"RemoveList3", u"c"},
                                 {u"ShowNow", u"Y"}};
  const SettingEntries newSet = {{u"Format", u"new $tt"},
                                 {u"AMPM", u"True"},
                                 {u"Speed", u"500"},
                                 {u"RemoveCount", u"1"},
                                 {u"RemoveList1", u"z"}};
  // Maps compare independently of the order in which entries were written.
  const auto asMap = [](const SettingEntries& e) {
    return std::map<std::u16string, std::u16string>(e.begin(), e.end());
  };
  int cuts = 0;
  // Moves the cut one write further each round, and ends once the save finishes before the cut is
  // reached.
  for (int stopAfter = 1;; ++stopAfter) {
    SCOPED_TRACE("cut after write " + std::to_string(stopAfter));
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    // Restores the old set through store_, which has no cutting callback, so every round starts
    // from the same state.
    for (const auto& [key, value] : oldSet) ASSERT_TRUE(store_.SaveSetting(key, value));
    // The callback counts its calls and throws at the chosen one: with stopAfter at 3, two calls
    // pass and the third ends the save as if the process had died there.
    RegistrySettingsStore saving(path_, [stopAfter, writes = 0]() mutable {
      if (++writes == stopAfter) throw CutShort{};
    });
    bool finished = false;
    try {
      finished = saving.ReplaceSection(newSet);
    } catch (const CutShort&) {
      ++cuts;
    }
    const auto seen = AsTheNextStartSeesIt(path_);
    EXPECT_TRUE(seen == asMap(oldSet) || seen == asMap(newSet)) << seen.size() << " values";
    // The Previous subkey must be gone after recovery as well as after a finished save; a leftover
    // could be taken for an interrupted save at a later start.
    EXPECT_FALSE(KeyExists(path_ + L"\\Previous"));
    if (finished) {
      // A save that reports success may not fall back to the old set.
      EXPECT_EQ(seen, asMap(newSet));
      break;
    }
  }
  // Guards against an empty success: were the callback hardly ever called, the loop would end at
  // once having tested next to nothing.
  EXPECT_GT(cuts, 10);  // every write of copy, values, removals and clean-up
}

TEST_F(RegistrySettingsStoreTest, DeleteSettingRemovesOnlyThatKey) {
  ASSERT_TRUE(store_.SaveSetting(u"ShowNow", u"Y"));
  ASSERT_TRUE(store_.SaveSetting(u"Format", u"$c"));
  EXPECT_TRUE(store_.DeleteSetting(u"ShowNow"));
  EXPECT_EQ(ValueNamesOf(path_), std::vector<std::wstring>{L"Format"});
  // Already gone: nothing left to fail.
  EXPECT_TRUE(store_.DeleteSetting(u"ShowNow"));
}

TEST_F(RegistrySettingsStoreTest, DeleteSectionRemovesTheKeyWithAllItsValues) {
  ASSERT_TRUE(store_.SaveSetting(u"Format", u"$c"));
  ASSERT_TRUE(store_.SaveSetting(u"ShowNow", u"Y"));
  EXPECT_TRUE(store_.DeleteSection());
  EXPECT_FALSE(KeyExists(path_));
  EXPECT_EQ(store_.GetSetting(u"Format", u"$c - $tt"), u"$c - $tt");
  EXPECT_TRUE(store_.DeleteSection());
}

TEST_F(RegistrySettingsStoreTest, ReplaceSectionLeavesExactlyTheWantedValues) {
  // More list entries than the new set holds, plus ShowNow, which it lacks, so there are stale
  // values to remove.
  for (const char16_t* key : {u"RemoveList1", u"RemoveList2", u"RemoveList3", u"RemoveList4",
                              u"RemoveList5", u"ShowNow", u"Format"}) {
    ASSERT_TRUE(store_.SaveSetting(key, u"old"));
  }
  const SettingEntries entries = {{u"Format", u"$c — $tt"},  {u"AMPM", u"False"},
                                  {u"Speed", u"250"},        {u"RemoveCount", u"2"},
                                  {u"RemoveList1", u"日本"}, {u"RemoveList2", u""}};
  ASSERT_TRUE(store_.ReplaceSection(entries));

  // RemoveList2 is listed although its value is empty: an empty entry is stored, not treated as a
  // removal.
  EXPECT_EQ(ValueNamesOf(path_),
            (std::vector<std::wstring>{L"AMPM", L"Format", L"RemoveCount", L"RemoveList1",
                                       L"RemoveList2", L"Speed"}));
  for (const auto& [key, value] : entries) {
    SCOPED_TRACE(std::string(key.begin(), key.end()));
    EXPECT_EQ(store_.GetSetting(key, u"missing"), value);
  }
}

TEST_F(RegistrySettingsStoreTest, ReplaceSectionKeepsAValueWhoseNameDiffersOnlyInCase) {
  // Registry value names ignore case, so format and Format are one value. A clean-up comparing
  // names exactly would take the old spelling for stale and delete the value just written.
  ASSERT_TRUE(store_.SaveSetting(u"format", u"old"));
  ASSERT_TRUE(store_.ReplaceSection({{u"Format", u"new"}}));
  ASSERT_EQ(ValueNamesOf(path_).size(), 1u);
  EXPECT_EQ(store_.GetSetting(u"Format", u"missing"), u"new");
}

TEST_F(RegistrySettingsStoreTest, ReplaceSectionWithNoEntriesEmptiesTheSection) {
  ASSERT_TRUE(store_.SaveSetting(u"Format", u"$c"));
  ASSERT_TRUE(store_.ReplaceSection({}));
  // The key itself stays, unlike after DeleteSection.
  EXPECT_TRUE(KeyExists(path_));
  EXPECT_TRUE(ValueNamesOf(path_).empty());
}

}  // namespace
}  // namespace stampix::win32
