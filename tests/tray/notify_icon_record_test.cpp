#include "tray/notify_icon_record.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sim/call_log.h"
#include "platform/sim/fake_notify_area.h"
#include "tray/sys_tray_icon.h"

namespace stampix {
namespace {

TEST(NotifyIconRecordTest, EveryRecordNamesTheWindowPictureAndTip) {
  for (bool on : {true, false}) {
    const TrayIconRecord record = BuildTrayIconRecord(0x77, TrayPicture::kDisabled, on);
    EXPECT_EQ(record.window, 0x77u);
    EXPECT_EQ(record.picture, TrayPicture::kDisabled);
    EXPECT_EQ(record.tip, on ? u"Q Stampix" : u"Q Stampix - Disable");
  }
}

// The log is declared before the area because the area is constructed with its address; members
// are built in this order and destroyed in reverse.
struct TrayFixture : ::testing::Test {
  CallLog log;
  FakeNotifyArea area{&log};
};

using SysTrayIconTest = TrayFixture;

TEST_F(SysTrayIconTest, InitSubscribesTheHookBeforeAddingTheEnabledIcon) {
  mdlSysTrayIcon::SysTrayInit(area, 0x77, true);
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"hook.window", "hook.clicks", "tray.0"}));
  EXPECT_EQ(area.hookWindow(), 0x77u);
  EXPECT_TRUE(area.clicksWatched());
  ASSERT_TRUE(area.iconShown());
  EXPECT_EQ(area.shownRecord(), BuildTrayIconRecord(0x77, TrayPicture::kEnabled, true));
}

TEST_F(SysTrayIconTest, PictureDefaultsToEnabledAndTheTipFollowsTheTimer) {
  struct Case {
    TrayPicture picture;
    bool timerEnabled;
    TrayPicture sent;
  };
  const Case cases[] = {
      {TrayPicture::kNone, true, TrayPicture::kEnabled},
      {TrayPicture::kNone, false, TrayPicture::kEnabled},
      {TrayPicture::kEnabled, false, TrayPicture::kEnabled},
      {TrayPicture::kDisabled, true, TrayPicture::kDisabled},
      {TrayPicture::kWindowIcon, true, TrayPicture::kWindowIcon},
  };
  for (const Case& c : cases) {
    // Packs both inputs into one number: the picture's value in tens, the timer flag in the units.
    SCOPED_TRACE(static_cast<int>(c.picture) * 10 + c.timerEnabled);
    FakeNotifyArea fresh;
    mdlSysTrayIcon::SysTrayIcon(fresh, TrayAction::kModify, c.picture, 5, c.timerEnabled);
    ASSERT_EQ(fresh.calls().size(), 1u);
    EXPECT_EQ(fresh.calls()[0].action, TrayAction::kModify);
    EXPECT_EQ(fresh.calls()[0].data, BuildTrayIconRecord(5, c.sent, c.timerEnabled));
  }
}

}  // namespace
}  // namespace stampix
