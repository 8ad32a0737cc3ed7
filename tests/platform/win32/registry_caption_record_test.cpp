/*
 * Stores, reads and clears a caption record in the real registry of the current user, below a key
 * named after the process. The record is treated as raw bytes, and an absent record is kept
 * distinct from an empty one. A second test probes with the plain API which of the keys is
 * volatile.
 */
#include "platform/win32/registry_caption_record.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/windows_api.h"

namespace stampix::win32 {
namespace {

class RegistryCaptionRecordTest : public ::testing::Test {
 protected:
  void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, parent.c_str()); }

  // A key of this process's own, so parallel runs never meet.
  std::wstring parent =
      L"Software\\Quillon\\StampixRecordTest-" + std::to_wstring(::GetCurrentProcessId());
  // Has to be declared after parent: members are initialized in declaration order, and this one
  // takes the path.
  RegistryCaptionRecord record{parent};
};

TEST_F(RegistryCaptionRecordTest, WriteReadClear) {
  EXPECT_EQ(record.Read().status, CaptionRecordStore::ReadStatus::kAbsent);
  // Clearing succeeds when there is nothing to clear.
  EXPECT_TRUE(record.Clear());

  // The length of 18 is given so that the embedded NUL does not end the string (6 + 1 + 10 + 1
  // bytes).
  const std::string bytes("record\0with a NUL\xFF", 18);
  ASSERT_TRUE(record.Write(bytes));
  const CaptionRecordStore::ReadResult read = record.Read();
  EXPECT_EQ(read.status, CaptionRecordStore::ReadStatus::kRead);
  EXPECT_EQ(read.bytes, bytes);

  ASSERT_TRUE(record.Write("second"));
  EXPECT_EQ(record.Read().bytes, "second");
  ASSERT_TRUE(record.Write(""));
  EXPECT_EQ(record.Read().status, CaptionRecordStore::ReadStatus::kRead);
  EXPECT_EQ(record.Read().bytes, "");

  EXPECT_TRUE(record.Clear());
  EXPECT_EQ(record.Read().status, CaptionRecordStore::ReadStatus::kAbsent);
}

// Only the record's own key is volatile: the settings key above it, created
// on the way when missing, must outlive the session.
TEST_F(RegistryCaptionRecordTest, OnlyTheRecordKeyIsVolatile) {
  ASSERT_TRUE(record.Write("x"));
  struct Case {
    std::wstring under;
    LSTATUS expected;
  };
  // Windows refuses a lasting key below a volatile one, so the error from creating a child reveals
  // the kind of its parent.
  const Case cases[] = {{record.keyPath(), ERROR_CHILD_MUST_BE_VOLATILE}, {parent, ERROR_SUCCESS}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.under.begin(), c.under.end()));
    HKEY child = nullptr;
    const std::wstring path = c.under + L"\\probe";
    EXPECT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr,
                                REG_OPTION_NON_VOLATILE, KEY_READ, nullptr, &child, nullptr),
              c.expected);
    if (child != nullptr) {
      ::RegCloseKey(child);
      ::RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
    }
  }
}

}  // namespace
}  // namespace stampix::win32
