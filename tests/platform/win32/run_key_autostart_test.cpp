/*
 * Switches autostart on and off in the real registry of the current user and reads the outcome
 * back with direct registry calls, so that the class under test is not its own witness. The
 * fixture deletes the test's value under both keys before and after each test, and the helpers
 * find it by the same name that the object under test is given. The later tests need no registry:
 * they take program names from paths and from window handles.
 */
#include "platform/win32/run_key_autostart.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/win32/win32_program_names.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {
namespace {

// Each test its own value: the tests of this program run side by side in one prefix.
std::wstring ValueName() {
  // Null when no test is running, so this may be called from the fixture and from test bodies, but
  // not while statics are initialized.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string("StampixTest.") + test->name();
  return std::wstring(name.begin(), name.end());
}

std::wstring RunValue() {
  std::array<wchar_t, 1024> data{};
  DWORD bytes = sizeof(data);
  if (::RegGetValueW(HKEY_CURRENT_USER, kRunKey, ValueName().c_str(), RRF_RT_REG_SZ, nullptr,
                     data.data(), &bytes) != ERROR_SUCCESS) {
    return L"<none>";
  }
  return data.data();
}

void SetStartupApproved(BYTE first) {
  // Sets the first byte alone; the other eleven are zero by aggregate initialization.
  const std::array<BYTE, 12> data{first};
  ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, kStartupApprovedKey, ValueName().c_str(),
                              REG_BINARY, data.data(), data.size()),
            ERROR_SUCCESS);
}

class RunKeyAutostartTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, ValueName().c_str());
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kStartupApprovedKey, ValueName().c_str());
  }
  RunKeyAutostart autostart{L"C:\\Users\\Ann\\AppData\\Local\\Programs\\Stampix\\stampix.exe",
                            ValueName()};
};

TEST_F(RunKeyAutostartTest, OnWritesTheQuotedExePathAndOffDeletesIt) {
  EXPECT_FALSE(autostart.Enabled());
  ASSERT_TRUE(autostart.SetEnabled(true));
  EXPECT_TRUE(autostart.Enabled());
  EXPECT_EQ(RunValue(), L"\"C:\\Users\\Ann\\AppData\\Local\\Programs\\Stampix\\stampix.exe\"");
  ASSERT_TRUE(autostart.SetEnabled(false));
  EXPECT_FALSE(autostart.Enabled());
  EXPECT_EQ(RunValue(), L"<none>");
  EXPECT_TRUE(autostart.SetEnabled(false)) << "switching off what is off succeeds";
}

TEST_F(RunKeyAutostartTest, TaskManagersSwitchCounts) {
  ASSERT_TRUE(autostart.SetEnabled(true));
  SetStartupApproved(0x03);
  EXPECT_FALSE(autostart.Enabled()) << "switched off in Task Manager";
  SetStartupApproved(0x02);
  EXPECT_TRUE(autostart.Enabled()) << "switched on again there";
  // The Run value stays in place throughout, so from here on only the approval entry can decide
  // the answer, and SetEnabled(true) has to deal with a switch that is off.
  SetStartupApproved(0x03);
  ASSERT_TRUE(autostart.SetEnabled(true));
  EXPECT_TRUE(autostart.Enabled()) << "our own switch clears Task Manager's";
}

TEST_F(RunKeyAutostartTest, EmptyValueStartsNothingAndIsOff) {
  // The size covers just the terminator: the value exists but holds an empty command, which is a
  // different case from a missing value.
  ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, ValueName().c_str(), REG_SZ, L"",
                              sizeof(wchar_t)),
            ERROR_SUCCESS);
  EXPECT_FALSE(autostart.Enabled());
}

TEST(RunningExePath, NamesThisTestProgram) {
  const std::wstring path = RunKeyAutostart::RunningExePath();
  // The expected name is that of the binary these tests are linked into; renaming the build target
  // means changing it here.
  EXPECT_EQ(FileNameOf(std::u16string(path.begin(), path.end())), u"win32_bindings_test.exe");
}

TEST(FileNameOf, TakesWhatFollowsTheLastSeparator) {
  EXPECT_EQ(FileNameOf(u"C:\\Program Files\\obs-studio\\bin\\64bit\\obs64.exe"), u"obs64.exe");
  // The last separator here is a forward slash, so both kinds must count.
  EXPECT_EQ(FileNameOf(u"\\\\?\\D:/Games/game.exe"), u"game.exe");
  EXPECT_EQ(FileNameOf(u"notepad.exe"), u"notepad.exe");
  EXPECT_EQ(FileNameOf(u""), u"");
}

TEST(Win32ProgramNames, NoWindowHasNoProgram) {
  Win32ProgramNames names;
  EXPECT_EQ(names.ProgramOf(0), u"");
  EXPECT_EQ(names.ProgramOf(0x7FFFFFF0u), u"") << "a handle that names no window";
}

}  // namespace
}  // namespace stampix::win32
