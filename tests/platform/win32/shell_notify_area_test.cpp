/*
 * Checks the bookkeeping around the tray icon that works without a desktop. An add the shell
 * refuses is kept as pending, takes in later changes and is tried again after growing delays;
 * notifications wait for it or are refused when no icon is due. The remaining tests cover the
 * first version's callback form and the three conditions under which a message counts as a watched
 * click.
 */
#include "platform/win32/shell_notify_area.h"

#include <gtest/gtest.h>

#include "platform/win32/window_handle.h"
#include "tray/notify_icon_record.h"

namespace stampix::win32 {
namespace {

using std::chrono::milliseconds;

// The delay doubles from one second and is capped: 16000 would give 32000 and is cut to 30000,
// which then repeats. No last delay means that this is the first retry.
TEST(ShellNotifyAreaTest, RetriesBackOffFromOneSecondToHalfAMinute) {
  struct Case {
    std::optional<milliseconds> last;
    milliseconds next;
  };
  const Case cases[] = {{std::nullopt, milliseconds(1000)},
                        {milliseconds(1000), milliseconds(2000)},
                        {milliseconds(2000), milliseconds(4000)},
                        {milliseconds(16000), milliseconds(30000)},
                        {milliseconds(30000), milliseconds(30000)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last ? c.last->count() : -1);
    EXPECT_EQ(NextAddRetryDelay(c.last), c.next);
  }
}

// No window and a shell that refuses every add: nothing here needs a desktop.
class RefusingShell : public ::testing::Test {
 protected:
  // Made anew for each test, as gtest builds a fresh fixture object every time, so no pending add
  // carries over.
  ShellNotifyArea area{L"C:\\Stampix\\stampix.exe", 1000};
  const WindowHandle form = 0x1234;
};

TEST_F(RefusingShell, ARefusedAddWaitsWithTheChangesMadeMeanwhile) {
  const TrayIconRecord added = BuildTrayIconRecord(form, TrayPicture::kEnabled, true);
  EXPECT_FALSE(area.ShellNotifyIcon(TrayAction::kAdd, added));
  ASSERT_TRUE(area.pendingAdd());
  EXPECT_EQ(*area.pendingAdd(), added);

  // Stamping switched off before the icon came: the icon comes grey.
  const TrayIconRecord changed = BuildTrayIconRecord(form, TrayPicture::kDisabled, false);
  // A modify while the add is pending also returns false, but its record replaces the kept one, so
  // a later add shows the current state and not the one first asked for.
  EXPECT_FALSE(area.ShellNotifyIcon(TrayAction::kModify, changed));
  ASSERT_TRUE(area.pendingAdd());
  EXPECT_EQ(*area.pendingAdd(), changed);

  // The retry is refused as well. The record has to survive that, or there would be nothing left
  // to add next time.
  area.RetryAdd();
  EXPECT_EQ(area.pendingAdd(), changed);
}

TEST_F(RefusingShell, ANotificationWaitsForTheIcon) {
  EXPECT_FALSE(area.ShellNotifyIcon(TrayAction::kAdd,
                                    BuildTrayIconRecord(form, TrayPicture::kEnabled, true)));
  // Kept, not refused: the shell is never asked while there is no icon.
  EXPECT_TRUE(area.ShowNotification(u"Stampix", u"running"));
}

TEST_F(RefusingShell, ANotificationWithNoIconToComeIsRefused) {
  // Before any add (/noicon), and after the icon went at the end: the
  // caller must tell it another way.
  EXPECT_FALSE(area.ShowNotification(u"Stampix", u"running"));
  const TrayIconRecord added = BuildTrayIconRecord(form, TrayPicture::kEnabled, true);
  EXPECT_FALSE(area.ShellNotifyIcon(TrayAction::kAdd, added));
  // Deleting drops the pending add, and with it the prospect of an icon that a notification could
  // wait for.
  area.ShellNotifyIcon(TrayAction::kDelete, added);
  EXPECT_FALSE(area.ShowNotification(u"Stampix", u"could not save"));
}

TEST_F(RefusingShell, CallbacksBeforeAnyAddAreReadInTheFirstVersionsForm) {
  // In this form the first argument is the icon's id and the second is the bare mouse message,
  // with nothing packed into a high word.
  const auto callback = area.CallbackOf(100, WM_LBUTTONDBLCLK);
  ASSERT_TRUE(callback);
  EXPECT_EQ(callback->id, 100u);
  EXPECT_EQ(callback->click, TrayClick::kLeftDoubleClick);
}

// Here WM_RBUTTONDOWN is the right press. The version 4 translation ignores that message and takes
// WM_CONTEXTMENU instead, so the two tables must not be merged.
TEST(FirstVersionCallbackTest, OnlyTheButtonsOfAClickAreClicks) {
  struct Case {
    UINT message;
    std::optional<TrayClick> click;
  };
  const Case cases[] = {{WM_LBUTTONDOWN, TrayClick::kLeftPress},
                        {WM_LBUTTONUP, TrayClick::kLeftRelease},
                        {WM_LBUTTONDBLCLK, TrayClick::kLeftDoubleClick},
                        {WM_RBUTTONDOWN, TrayClick::kRightPress},
                        {WM_MOUSEMOVE, std::nullopt},
                        {WM_RBUTTONUP, std::nullopt},
                        {WM_RBUTTONDBLCLK, std::nullopt},
                        {WM_MBUTTONDOWN, std::nullopt},
                        {0, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ClickOfMouseMessage(c.message), c.click);
  }
}

// Window, message and the watch switch must all match. Each step changes one of them, so every
// condition is seen to fail alone.
TEST(WatchedClicksTest, OnlyTheCallbackMessageToTheHookWindowWhileWatched) {
  ShellNotifyArea area{L"C:\\Stampix\\stampix.exe", 1000};
  const HWND form = ToHwnd(0x1234);
  EXPECT_FALSE(area.Watches(form, kTrayCallbackMessage));  // no hook yet
  area.SetHookWindow(0x1234);
  EXPECT_FALSE(area.Watches(form, kTrayCallbackMessage));  // clicks not watched
  area.SetClicksWatched(true);
  EXPECT_TRUE(area.Watches(form, kTrayCallbackMessage));
  EXPECT_FALSE(area.Watches(form, kTrayCallbackMessage + 1));
  EXPECT_FALSE(area.Watches(ToHwnd(0x4321), kTrayCallbackMessage));
  area.SetClicksWatched(false);
  EXPECT_FALSE(area.Watches(form, kTrayCallbackMessage));
}

}  // namespace
}  // namespace stampix::win32
