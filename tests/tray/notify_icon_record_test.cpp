#include "tray/notify_icon_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sim/call_log.h"
#include "platform/sim/fake_notify_area.h"
#include "tray/sys_tray_icon.h"

namespace stampix {
namespace {

std::uint32_t ReadLittleEndian(const std::array<std::uint8_t, 88>& bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) |
         static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

TEST(NotifyIconRecordTest, BytesAreTheFirstRecordVersionFieldByField) {
  struct Case {
    bool timerEnabled;
    const char* tip;
  };
  const Case cases[] = {{true, "Q Stampix"}, {false, "Q Stampix - Disable"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tip);
    const auto bytes =
        SerializeNotifyIconData(BuildNotifyIconData(0x12345678, 0xCAFE, c.timerEnabled));
    EXPECT_EQ(ReadLittleEndian(bytes, 0), 88u);
    EXPECT_EQ(bytes[4], 0x78);  // little-endian hWnd
    EXPECT_EQ(ReadLittleEndian(bytes, 4), 0x12345678u);
    EXPECT_EQ(ReadLittleEndian(bytes, 8), 100u);
    EXPECT_EQ(ReadLittleEndian(bytes, 12), 7u);
    EXPECT_EQ(ReadLittleEndian(bytes, 16), 1124u);
    EXPECT_EQ(ReadLittleEndian(bytes, 20), 0xCAFEu);

    const std::size_t length = std::strlen(c.tip);
    // A reader that stops at the NUL sees exactly the tip.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[24])), c.tip);
    EXPECT_EQ(bytes[24 + length], 0);
    for (std::size_t i = 24 + length + 1; i < 88; ++i) {
      EXPECT_EQ(bytes[i], ' ') << "byte " << i;
    }
  }
}

struct TrayFixture : ::testing::Test {
  CallLog log;
  FakeNotifyArea area{&log};
};

using SysTrayIconTest = TrayFixture;

TEST_F(SysTrayIconTest, InitSubscribesTheHookBeforeAddingTheEnabledIcon) {
  mdlSysTrayIcon::SysTrayInit(area, 0x77, true);
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"hook.window", "hook.message", "tray.0"}));
  EXPECT_EQ(area.hookWindow(), 0x77u);
  EXPECT_EQ(area.watchedMessages(), std::vector<std::uint32_t>{1124});
  ASSERT_TRUE(area.iconShown());
  EXPECT_EQ(area.shownRecord(), BuildNotifyIconData(0x77, FakeNotifyArea::kEnabledHandle, true));
}

TEST_F(SysTrayIconTest, PictureDefaultsToEnabledAndTheTipFollowsTheTimer) {
  struct Case {
    TrayPicture picture;
    bool timerEnabled;
    PictureHandle handle;
  };
  const Case cases[] = {
      {TrayPicture::kNone, true, FakeNotifyArea::kEnabledHandle},
      {TrayPicture::kNone, false, FakeNotifyArea::kEnabledHandle},
      {TrayPicture::kEnabled, false, FakeNotifyArea::kEnabledHandle},
      {TrayPicture::kDisabled, true, FakeNotifyArea::kDisabledHandle},
      {TrayPicture::kWindowIcon, true, FakeNotifyArea::kWindowIconHandle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.picture) * 10 + c.timerEnabled);
    FakeNotifyArea fresh;
    mdlSysTrayIcon::SysTrayIcon(fresh, TrayAction::kModify, c.picture, 5, c.timerEnabled);
    ASSERT_EQ(fresh.calls().size(), 1u);
    EXPECT_EQ(fresh.calls()[0].action, TrayAction::kModify);
    EXPECT_EQ(fresh.calls()[0].data, BuildNotifyIconData(5, c.handle, c.timerEnabled));
  }
}

}  // namespace
}  // namespace stampix
