#include "platform/win32/log_file_sink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win32/windows_api.h"

namespace stampix::win32 {
namespace {

// A folder of its own under the temporary folder, removed afterwards.
class LogFileSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    ASSERT_GT(length, 0u);
    folder_ = std::wstring(temp, length) + L"stampix-log-test-" +
              std::to_wstring(::GetCurrentProcessId());
    path_ = folder_ + L"\\stampix.log";
  }
  void TearDown() override {
    ::DeleteFileW(path_.c_str());
    ::RemoveDirectoryW(folder_.c_str());
  }

  std::string FileText() const {
    std::ifstream in(std::filesystem::path(path_), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::wstring folder_;
  std::wstring path_;
};

TEST_F(LogFileSinkTest, MakesTheFolderAndAppendsLinesAcrossRuns) {
  {
    FileLogSink sink(path_);
    ASSERT_TRUE(sink.FileOpen());
    sink.WriteLine("first \xc3\xa9");
  }
  {
    FileLogSink sink(path_);
    ASSERT_TRUE(sink.FileOpen());
    sink.WriteLine("second");
  }
  EXPECT_EQ(FileText(), "first \xc3\xa9\r\nsecond\r\n");
}

TEST_F(LogFileSinkTest, AFileThatCannotBeOpenedLeavesStandardErrorOnly) {
  // A folder where the file should be: CreateFile refuses it.
  ASSERT_TRUE(::CreateDirectoryW(folder_.c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW(path_.c_str(), nullptr));
  FileLogSink sink(path_);
  EXPECT_FALSE(sink.FileOpen());
  sink.WriteLine("still written to stderr");
  ::RemoveDirectoryW(path_.c_str());
}

TEST(LogFileSinkPathTest, DefaultPathIsUnderLocalAppData) {
  wchar_t saved[MAX_PATH + 1];
  const DWORD savedLength = ::GetEnvironmentVariableW(L"LOCALAPPDATA", saved, MAX_PATH + 1);
  ASSERT_TRUE(::SetEnvironmentVariableW(L"LOCALAPPDATA", L"C:\\Users\\u\\AppData\\Local"));
  EXPECT_EQ(FileLogSink::DefaultPath(), L"C:\\Users\\u\\AppData\\Local\\Stampix\\stampix.log");
  ASSERT_TRUE(::SetEnvironmentVariableW(L"LOCALAPPDATA", nullptr));
  EXPECT_EQ(FileLogSink::DefaultPath(), L"");
  if (savedLength > 0 && savedLength <= MAX_PATH) ::SetEnvironmentVariableW(L"LOCALAPPDATA", saved);
}

}  // namespace
}  // namespace stampix::win32
