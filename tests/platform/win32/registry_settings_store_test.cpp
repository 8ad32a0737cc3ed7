#include "platform/win32/registry_settings_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/windows_api.h"

namespace stampix::win32 {
namespace {

// Each test gets a key of its own, so runs in parallel never meet.
std::wstring PrivateKeyPath() {
  static int counter = 0;
  return L"Software\\Quillon\\StampixTest-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
         std::to_wstring(++counter);
}

// What the registry holds, read with the plain API rather than the store.
std::vector<std::wstring> ValueNamesOf(const std::wstring& path) {
  HKEY key = nullptr;
  std::vector<std::wstring> names;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return names;
  }
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    DWORD length = 256;
    if (::RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    names.emplace_back(name, length);
  }
  ::RegCloseKey(key);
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
  void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }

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
  EXPECT_EQ(store_.GetSetting(u"Format", u"$c - $tt"), u"$c - $tt");
  ASSERT_TRUE(store_.SaveSetting(u"Speed", u"250"));
  EXPECT_EQ(store_.GetSetting(u"RemoveCount", u"-1"), u"-1");
}

TEST_F(RegistrySettingsStoreTest, EveryReadSeesTheRegistryAsItIsNow) {
  ASSERT_TRUE(store_.SaveSetting(u"ShowNow", u""));
  EXPECT_EQ(store_.GetSetting(u"ShowNow", u""), u"");
  // Another writer, behind the store's back.
  const wchar_t data[] = L"Y";
  ASSERT_EQ(
      ::RegSetKeyValueW(HKEY_CURRENT_USER, path_.c_str(), L"ShowNow", REG_SZ, data, sizeof(data)),
      ERROR_SUCCESS);
  EXPECT_EQ(store_.GetSetting(u"ShowNow", u""), u"Y");
}

TEST_F(RegistrySettingsStoreTest, AValueOfAnotherTypeIsAFailureNotTheDefault) {
  const DWORD number = 7;
  ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, path_.c_str(), L"Speed", REG_DWORD, &number,
                              sizeof(number)),
            ERROR_SUCCESS);
  EXPECT_EQ(store_.GetSetting(u"Speed", u"250"), std::nullopt);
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
  for (const char16_t* key : {u"RemoveList1", u"RemoveList2", u"RemoveList3", u"RemoveList4",
                              u"RemoveList5", u"ShowNow", u"Format"}) {
    ASSERT_TRUE(store_.SaveSetting(key, u"old"));
  }
  const SettingEntries entries = {{u"Format", u"$c — $tt"},  {u"AMPM", u"False"},
                                  {u"Speed", u"250"},        {u"RemoveCount", u"2"},
                                  {u"RemoveList1", u"日本"}, {u"RemoveList2", u""}};
  ASSERT_TRUE(store_.ReplaceSection(entries));

  EXPECT_EQ(ValueNamesOf(path_),
            (std::vector<std::wstring>{L"AMPM", L"Format", L"RemoveCount", L"RemoveList1",
                                       L"RemoveList2", L"Speed"}));
  for (const auto& [key, value] : entries) {
    SCOPED_TRACE(std::string(key.begin(), key.end()));
    EXPECT_EQ(store_.GetSetting(key, u"missing"), value);
  }
}

TEST_F(RegistrySettingsStoreTest, ReplaceSectionKeepsAValueWhoseNameDiffersOnlyInCase) {
  ASSERT_TRUE(store_.SaveSetting(u"format", u"old"));
  ASSERT_TRUE(store_.ReplaceSection({{u"Format", u"new"}}));
  ASSERT_EQ(ValueNamesOf(path_).size(), 1u);
  EXPECT_EQ(store_.GetSetting(u"Format", u"missing"), u"new");
}

TEST_F(RegistrySettingsStoreTest, ReplaceSectionWithNoEntriesEmptiesTheSection) {
  ASSERT_TRUE(store_.SaveSetting(u"Format", u"$c"));
  ASSERT_TRUE(store_.ReplaceSection({}));
  EXPECT_TRUE(KeyExists(path_));
  EXPECT_TRUE(ValueNamesOf(path_).empty());
}

}  // namespace
}  // namespace stampix::win32
