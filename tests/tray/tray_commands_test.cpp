#include "tray/tray_commands.h"

#include <gtest/gtest.h>

#include "core/tracker/title_tracker.h"
#include "tests/ui/form_harness.h"
#include "tray/notify_icon_record.h"

namespace stampix {
namespace {

using testing::FormHarness;

constexpr std::u16string_view kOwn = u"Report - Editor";
constexpr std::u16string_view kStamped = u"Report - Editor - 21:05:07";

// A started instance with its icon, stamping window A.
class TrayCommandsTest : public ::testing::Test {
 protected:
  // Two ticks are needed: the first takes the foreground window as target, the second writes the
  // stamp. The asserts stop a test early if this starting state is not reached.
  void SetUp() override {
    ASSERT_TRUE(h.form->Form_Load());
    a = h.desktop.AddWindow(std::u16string(kOwn));
    h.desktop.SetForeground(a);
    h.Tick();
    h.Tick();
    ASSERT_EQ(h.desktop.Caption(a), kStamped);
  }

  Form1& form() { return *h.form; }
  // Needs at least one earlier tray call, since back() on an empty list is undefined; loading the
  // form with its icon provides it.
  const TrayIconRecord& LastRecord() { return h.tray.calls().back().data; }
  int WritesToA() { return h.desktop.CountersOf(a).writes; }

  // Compares every visible sign of the stamping state at once. It expects the last tray call to be
  // a modify, so it can only follow a switch: straight after loading, the last call is still the
  // add.
  void ExpectStamping(bool on) {
    EXPECT_EQ(form().TimerEnabled(), on);
    EXPECT_EQ(form().DisableChecked(), !on);
    EXPECT_EQ(h.tray.calls().back().action, TrayAction::kModify);
    EXPECT_EQ(LastRecord(),
              BuildTrayIconRecord(h.host.FormWindowHandle(),
                                  on ? TrayPicture::kEnabled : TrayPicture::kDisabled, on));
  }

  FormHarness h;
  WindowHandle a = 0;
};

TEST_F(TrayCommandsTest, LeftClickAndDisableSwitchOffWithReleaseAndOnWithout) {
  for (bool viaMenu : {false, true}) {
    SCOPED_TRACE(viaMenu ? "&Disable" : "left press");
    auto switchStamping = [&] {
      viaMenu ? form().mnuMenu_Click(MenuItem::kDisable) : h.Click(TrayClick::kLeftPress);
    };
    h.Tick();
    ASSERT_EQ(h.desktop.Caption(a), kStamped);

    switchStamping();
    ExpectStamping(false);
    EXPECT_EQ(h.desktop.Caption(a), kOwn);
    EXPECT_EQ(form().Tracker().hWndTarget(), 0u);

    const int writes = WritesToA();
    switchStamping();
    ExpectStamping(true);
    EXPECT_EQ(WritesToA(), writes);  // nothing until the next tick
    h.Tick();                        // takes A again
    h.Tick();                        // stamps it
    EXPECT_EQ(h.desktop.Caption(a), kStamped);
  }
}

TEST_F(TrayCommandsTest, DoubleClickWhileOnAndHiddenShowsFocusesAndEndsOn) {
  const int writes = WritesToA();
  for (TrayClick click : {TrayClick::kLeftPress, TrayClick::kLeftRelease,
                          TrayClick::kLeftDoubleClick, TrayClick::kLeftRelease}) {
    h.Click(click);
  }
  ExpectStamping(true);
  EXPECT_TRUE(h.host.IsVisible());
  EXPECT_TRUE(h.host.focused());
  // The press released A: its own caption was written back once.
  EXPECT_EQ(WritesToA(), writes + 1);
  EXPECT_EQ(h.desktop.Caption(a), kOwn);
}

TEST_F(TrayCommandsTest, DoubleClickThatLeavesStampingOffGivesTheCaptionBack) {
  h.Click(TrayClick::kLeftPress);  // off, released
  ASSERT_FALSE(form().TimerEnabled());
  h.Click(TrayClick::kLeftPress);  // the double click's press: on
  h.Tick();
  h.Tick();
  ASSERT_EQ(h.desktop.Caption(a), kStamped);
  h.Click(TrayClick::kLeftRelease);
  h.Click(TrayClick::kLeftDoubleClick);
  h.Click(TrayClick::kLeftRelease);
  ExpectStamping(false);
  EXPECT_EQ(h.desktop.Caption(a), kOwn);
  EXPECT_EQ(form().Tracker().hWndTarget(), 0u);
  EXPECT_TRUE(h.host.IsVisible());
  // No tick runs while stamping is off; on again, A is taken up anew.
  const int writes = WritesToA();
  h.Tick();
  EXPECT_EQ(WritesToA(), writes);
  h.Click(TrayClick::kLeftPress);
  h.Tick();
  h.Tick();
  EXPECT_EQ(h.desktop.Caption(a), kStamped);
}

TEST_F(TrayCommandsTest, DoubleClickWhileShownHidesTheWindow) {
  h.host.SetVisible(true);
  h.Click(TrayClick::kLeftDoubleClick);
  EXPECT_FALSE(h.host.IsVisible());
  EXPECT_FALSE(h.host.focused());
  EXPECT_EQ(h.host.focusCalls(), 1);  // asked, without effect on a hidden window
}

TEST_F(TrayCommandsTest, OptionsTogglesTheWindowOnly) {
  // An unchanged call count shows that opening the options window neither modifies nor adds the
  // icon.
  const std::size_t trayCalls = h.tray.calls().size();
  form().mnuMenu_Click(MenuItem::kOptions);
  EXPECT_TRUE(h.host.IsVisible());
  form().mnuMenu_Click(MenuItem::kOptions);
  EXPECT_FALSE(h.host.IsVisible());
  EXPECT_EQ(h.host.focusCalls(), 0);
  EXPECT_TRUE(form().TimerEnabled());
  EXPECT_EQ(h.tray.calls().size(), trayCalls);
  EXPECT_EQ(h.desktop.Caption(a), kStamped);
}

TEST_F(TrayCommandsTest, RightPressPopsUpTheMenuAndRunsTheChosenItem) {
  struct Case {
    std::optional<MenuItem> choice;
    bool timerAfter;
    bool visibleAfter;
    bool ended;
  };
  const Case cases[] = {{std::nullopt, true, false, false},
                        {MenuItem::kDisable, false, false, false},
                        {MenuItem::kOptions, true, true, false},
                        {MenuItem::kExit, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice ? static_cast<int>(*c.choice) : -1);
    FormHarness fresh;
    ASSERT_TRUE(fresh.form->Form_Load());
    fresh.host.ScriptMenu({c.choice});
    fresh.Click(TrayClick::kRightPress);
    ASSERT_EQ(fresh.host.menuPopUps(), std::vector<bool>{false});
    EXPECT_EQ(fresh.form->TimerEnabled(), c.timerAfter);
    EXPECT_EQ(fresh.host.IsVisible(), c.visibleAfter);
    EXPECT_EQ(fresh.host.ended(), c.ended);
  }
}

TEST_F(TrayCommandsTest, MenuShowsDisableCheckedWhileStampingIsOff) {
  h.Click(TrayClick::kLeftPress);
  h.Click(TrayClick::kRightPress);
  EXPECT_EQ(h.host.menuPopUps(), std::vector<bool>{true});
}

TEST_F(TrayCommandsTest, AReleaseChangesNothing) {
  for (int repeat = 0; repeat < 2; ++repeat) {
    SCOPED_TRACE(repeat);
    const std::size_t logSize = h.log.entries().size();
    const int writes = WritesToA();
    form().Msghook1_Message(TrayClick::kLeftRelease);
    EXPECT_EQ(h.log.entries().size(), logSize);
    EXPECT_EQ(WritesToA(), writes);
    EXPECT_TRUE(form().TimerEnabled());
    EXPECT_FALSE(h.host.IsVisible());
    EXPECT_EQ(form().Tracker().hWndTarget(), a);
  }
}

TEST_F(TrayCommandsTest, ExitEndsInEitherStampingStateAndRemovesTheIcon) {
  for (bool stampingOn : {true, false}) {
    SCOPED_TRACE(stampingOn);
    FormHarness fresh;
    ASSERT_TRUE(fresh.form->Form_Load());
    if (!stampingOn) fresh.Click(TrayClick::kLeftPress);
    fresh.form->mnuMenu_Click(MenuItem::kExit);
    EXPECT_TRUE(fresh.host.ended());
    EXPECT_FALSE(fresh.tray.iconShown());
    EXPECT_EQ(fresh.tray.calls().back().action, TrayAction::kDelete);
  }
}

TEST_F(TrayCommandsTest, ARecreatedTrayGetsTheIconOfTheCurrentStampingState) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "stamping on" : "stamping off");
    if (form().TimerEnabled() != on) h.Click(TrayClick::kLeftPress);
    h.tray.ForgetIcon();
    form().TrayRecreated();
    EXPECT_EQ(h.tray.calls().back().action, TrayAction::kAdd);
    EXPECT_TRUE(h.tray.iconShown());
    EXPECT_EQ(LastRecord(),
              BuildTrayIconRecord(h.host.FormWindowHandle(),
                                  on ? TrayPicture::kEnabled : TrayPicture::kDisabled, on));
    EXPECT_EQ(form().TimerEnabled(), on);
  }
}

// Two reasons to stay silent: a form started without an icon must not gain one, and an ended form
// must not bring back the one it deleted.
TEST(TrayRecreatedTest, WithoutIconOrAfterTheEndNothingIsAdded) {
  FormHarness noIcon({u"/noicon"});
  ASSERT_TRUE(noIcon.form->Form_Load());
  noIcon.form->TrayRecreated();
  EXPECT_TRUE(noIcon.tray.calls().empty());

  FormHarness ended;
  ASSERT_TRUE(ended.form->Form_Load());
  ended.form->mnuMenu_Click(MenuItem::kExit);
  // Taken after Exit so that its delete call is already counted; one more call of any kind would
  // then fail the test.
  const std::size_t calls = ended.tray.calls().size();
  ended.form->TrayRecreated();
  EXPECT_EQ(ended.tray.calls().size(), calls);
  EXPECT_FALSE(ended.tray.iconShown());
}

}  // namespace
}  // namespace stampix
