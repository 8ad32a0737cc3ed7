/*
 * Follows the form from load through its ticks to the shut-down and compares the order of its
 * outside effects. FormHarness places the form on fakes that write into one log, so a single list
 * such as store.replace, window.settext, tray.2, host.end proves both which steps ran and their
 * sequence. Tests clear the log just before the step under test, which keeps the entries of
 * Form_Load out. A second launch is another harness told that an instance is already running,
 * linked to the first through a shared store; the direct channel is played by calling
 * ShowRequested.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/utf8.h"
#include "core/tracker/title_tracker.h"
#include "tests/ui/form_harness.h"

namespace stampix {
namespace {

using testing::FormHarness;
using testing::HarnessOptions;

std::vector<std::string> StartingWith(const std::vector<std::string>& log,
                                      std::string_view prefix) {
  std::vector<std::string> out;
  for (const auto& e : log) {
    if (e.starts_with(prefix)) out.push_back(e);
  }
  return out;
}

TEST(StartUpTest, NoIconOptionDecidesTheIconAndTheHook) {
  struct Case {
    const char16_t* commandLine;
    bool icon;
  };
  const Case cases[] = {{u"", true},         {u"/noicon", false},   {u"-noicon", true},
                        {u"//NoIcon", true}, {u"a/noiconb", false}, {u"x /noicon", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.commandLine));
    FormHarness h({c.commandLine});
    ASSERT_TRUE(h.form->Form_Load());
    EXPECT_EQ(h.form->ShowIcon(), c.icon);
    EXPECT_EQ(h.tray.iconShown(), c.icon);
    // With the icon there is one tray call and two hook calls; without it neither service is
    // touched during the load.
    EXPECT_EQ(h.tray.calls().size(), c.icon ? 1u : 0u);
    EXPECT_EQ(StartingWith(h.log.entries(), "hook.").size(), c.icon ? 2u : 0u);
    EXPECT_FALSE(h.host.IsVisible());
  }
}

TEST(StartUpTest, ASecondLaunchLeavesTheRequestAndDoesNothingElse) {
  MemorySettingsStore shared;
  // The harness takes the command line, whether another instance runs, and the store to share;
  // with no store given it uses its own memory.
  FormHarness second({u"/noicon", true, &shared});
  EXPECT_FALSE(second.form->Form_Load());
  // The request is the sole key written; options saved here would overwrite those of the running
  // instance.
  EXPECT_EQ(shared.Values(), (std::map<std::u16string, std::u16string>{{u"ShowNow", u"Y"}}));
  EXPECT_EQ(shared.counts().reads, 0);
  EXPECT_EQ(second.log.entries(), std::vector<std::string>{"store.save"});
  EXPECT_TRUE(second.tray.calls().empty());
  EXPECT_FALSE(second.host.IsVisible());
}

TEST(StartUpTest, ASecondLaunchEndsEvenWhenTheRequestCannotBeWritten) {
  FormHarness second({u"", true, nullptr});
  second.memory.FailWrites(true);
  // The launch gives way even with its request lost; a failed write must not leave two instances
  // running.
  EXPECT_FALSE(second.form->Form_Load());
  EXPECT_TRUE(second.memory.Values().empty());
}

// Two "processes" sharing one settings store.
class ShowRequestTest : public ::testing::Test {
 protected:
  // Declared in the fixture so that it outlives the harnesses, which are locals of the test bodies
  // and hold its address.
  MemorySettingsStore shared;
};

TEST_F(ShowRequestTest, AnInstanceWithoutIconShowsAtItsNextTickAndRemovesTheRequest) {
  FormHarness first({u"/noicon", false, &shared});
  ASSERT_TRUE(first.form->Form_Load());
  first.Tick();
  EXPECT_FALSE(first.host.IsVisible());

  FormHarness second({u"", true, &shared});
  ASSERT_FALSE(second.form->Form_Load());
  // Minimized, so that the tick has to restore the window as well as show it: host.state0 is the
  // normal state.
  first.host.UserSetsState(WindowState::kMinimized);
  first.log.Clear();
  first.Tick();
  EXPECT_TRUE(first.host.IsVisible());
  EXPECT_TRUE(first.host.focused());
  EXPECT_EQ(first.host.GetWindowState(), WindowState::kNormal);
  // The delete comes last, after the window is up; the other way round, a crash in between would
  // lose the request.
  EXPECT_EQ(first.log.entries(), (std::vector<std::string>{"host.show", "host.state0", "host.front",
                                                           "host.focus", "store.delete"}));
  EXPECT_FALSE(shared.Peek(u"ShowNow").has_value());

  // Already shown: a further launch brings it to the front and focuses it again.
  FormHarness third({u"", true, &shared});
  ASSERT_FALSE(third.form->Form_Load());
  first.Tick();
  // One call for each of the two requests, though the window was already visible at the second.
  EXPECT_EQ(first.host.frontCalls(), 2);
  EXPECT_EQ(first.host.focusCalls(), 2);
}

// The icon may be hidden in an overflow or never drawn: a launch still opens
// the window.
TEST_F(ShowRequestTest, AnInstanceWithIconShowsItsWindowAtItsNextTickToo) {
  FormHarness first({u"", false, &shared});
  ASSERT_TRUE(first.form->Form_Load());
  ASSERT_TRUE(first.form->ShowIcon());
  first.Tick();
  EXPECT_FALSE(first.host.IsVisible());
  // The second launch's own /noicon has no bearing on the request it leaves.
  FormHarness second({u"/noicon", true, &shared});
  ASSERT_FALSE(second.form->Form_Load());
  EXPECT_EQ(shared.Peek(u"ShowNow"), u"Y") << "the same key as ever";
  first.log.Clear();
  first.Tick();
  EXPECT_TRUE(first.host.IsVisible());
  EXPECT_TRUE(first.host.focused());
  EXPECT_EQ(first.log.entries(), (std::vector<std::string>{"host.show", "host.state0", "host.front",
                                                           "host.focus", "store.delete"}));
  EXPECT_FALSE(shared.Peek(u"ShowNow").has_value());
  EXPECT_TRUE(first.tray.iconShown()) << "the icon stays";
}

TEST(SecondLaunchTest, TheChecksOwnChannelCarriesTheRequestInPlaceOfTheStore) {
  struct Case {
    const char* name;
    ShowRequestRoute route;
    bool keyWritten;
  };
  // The key is written just for the route that has no channel. A refused delivery does not fall
  // back to the store, so that launch ends with no request left there.
  const Case cases[] = {{"no channel of its own", ShowRequestRoute::kSettingsStore, true},
                        {"delivered", ShowRequestRoute::kDelivered, false},
                        {"refused", ShowRequestRoute::kFailed, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySettingsStore shared;
    FormHarness second({u"", true, &shared});
    second.instance.SetRoute(c.route);
    EXPECT_FALSE(second.form->Form_Load());
    EXPECT_EQ(second.instance.showRequestsSent(), 1);
    EXPECT_EQ(shared.Peek(u"ShowNow").has_value(), c.keyWritten);
    EXPECT_EQ(shared.counts().reads, 0);
    EXPECT_FALSE(second.host.IsVisible());
  }
}

TEST(SecondLaunchTest, ARequestThroughTheChannelShowsAndRaisesAndLeavesTheStoreAlone) {
  FormHarness first;
  ASSERT_TRUE(first.form->Form_Load());
  first.host.UserSetsState(WindowState::kMinimized);
  first.log.Clear();
  first.form->ShowRequested();
  EXPECT_TRUE(first.host.IsVisible());
  EXPECT_EQ(first.host.GetWindowState(), WindowState::kNormal);
  // The same four window steps as for a stored request, without store.delete, since there is no
  // key to remove.
  EXPECT_EQ(first.log.entries(),
            (std::vector<std::string>{"host.show", "host.state0", "host.front", "host.focus"}));
  std::int16_t cancel = 0;
  first.form->Form_QueryUnload(cancel, UnloadMode::kControlMenu);
  const int shows = first.host.frontCalls();
  first.form->ShowRequested();
  EXPECT_EQ(first.host.frontCalls(), shows) << "nothing after the shut-down";
}

TEST_F(ShowRequestTest, ARequestLeftByAKilledRunIsAnsweredAtTheFirstTick) {
  // The value plays no part; the presence of the key is the request.
  shared.Put(u"ShowNow", u"anything");
  FormHarness first({u"/noicon", false, &shared});
  ASSERT_TRUE(first.form->Form_Load());
  EXPECT_FALSE(first.host.IsVisible());
  first.Tick();
  EXPECT_TRUE(first.host.IsVisible());
  EXPECT_FALSE(shared.Peek(u"ShowNow").has_value());
}

TEST_F(ShowRequestTest, RefusedStepsStillLetTheRestRunAndAnUndeletableRequestRepeats) {
  FormHarness first({u"/noicon", false, &shared});
  ASSERT_TRUE(first.form->Form_Load());
  shared.Put(u"ShowNow", u"Y");
  first.host.RefuseWindowRequests(true);
  // With writes failing the key cannot be deleted, so each tick finds it again and repeats all
  // five steps. Once deleting works, one more tick removes it.
  shared.FailWrites(true);
  for (int tick = 1; tick <= 2; ++tick) {
    SCOPED_TRACE(tick);
    first.log.Clear();
    first.Tick();
    EXPECT_EQ(first.log.entries(),
              (std::vector<std::string>{"host.show", "host.state0", "host.front", "host.focus",
                                        "store.delete"}));
  }
  shared.FailWrites(false);
  first.Tick();
  EXPECT_FALSE(shared.Peek(u"ShowNow").has_value());
}

TEST_F(ShowRequestTest, AFailedReadIsNoRequest) {
  FormHarness first({u"/noicon", false, &shared});
  ASSERT_TRUE(first.form->Form_Load());
  shared.Put(u"ShowNow", u"Y");
  // The key is present but unreadable. The tick then neither shows the window nor deletes the key,
  // which stays for a later read.
  shared.FailReads(true);
  first.log.Clear();
  first.Tick();
  EXPECT_FALSE(first.host.IsVisible());
  EXPECT_TRUE(StartingWith(first.log.entries(), "host.").empty());
  EXPECT_TRUE(StartingWith(first.log.entries(), "store.").empty());
}

TEST(ShutDownTest, SavesThenRestoresThenRemovesTheIconThenEnds) {
  FormHarness h;
  ASSERT_TRUE(h.form->Form_Load());
  const WindowHandle a = h.desktop.AddWindow(u"Report - Editor");
  h.desktop.SetForeground(a);
  h.Tick();
  h.Tick();
  // A request that arrives after the last tick goes away with the save, because ShowNow is not
  // among the keys that replace the section.
  h.memory.Put(u"ShowNow", u"Y");
  h.log.Clear();
  std::int16_t cancel = 0;
  h.form->Form_QueryUnload(cancel, UnloadMode::kTaskManager);
  EXPECT_EQ(cancel, 0);
  // The save comes first, then the window gets its own caption back, and tray.2 is the delete of
  // the icon.
  EXPECT_EQ(h.log.entries(),
            (std::vector<std::string>{"store.replace", "window.settext", "tray.2", "host.end"}));
  EXPECT_EQ(h.desktop.Caption(a), u"Report - Editor");
  EXPECT_FALSE(h.tray.iconShown());
  EXPECT_EQ(h.tray.calls().back().data.picture, TrayPicture::kWindowIcon);
  EXPECT_FALSE(h.memory.Peek(u"ShowNow").has_value());
  EXPECT_EQ(h.memory.Peek(u"Format"), u"$c - $tt");
}

// The options the load could not read would otherwise be replaced by the
// defaults this run started with; the store may work again by the end.
TEST(ShutDownTest, AfterAFailedLoadTheStoredOptionsAreLeftAsTheyAre) {
  FormHarness h;
  h.memory.Put(u"Format", u"[$c] $tt");
  h.memory.Put(u"RemoveCount", u"0");
  h.memory.FailReads(true);
  ASSERT_TRUE(h.form->Form_Load());
  // Reads fail during the load alone. With the store working again at the end, the missing
  // store.replace below has to come from the failed load being remembered.
  h.memory.FailReads(false);
  const auto before = h.memory.Values();
  const WindowHandle a = h.desktop.AddWindow(u"Report - Editor");
  h.desktop.SetForeground(a);
  h.Tick();
  h.Tick();
  h.log.Clear();
  std::int16_t cancel = 0;
  h.form->Form_QueryUnload(cancel, UnloadMode::kControlMenu);
  EXPECT_EQ(h.log.entries(), (std::vector<std::string>{"window.settext", "tray.2", "host.end"}));
  EXPECT_EQ(h.memory.Values(), before);
  EXPECT_EQ(h.desktop.Caption(a), u"Report - Editor");
}

TEST(ShutDownTest, EveryStepRunsWhenTheOnesBeforeItFail) {
  FormHarness h;
  ASSERT_TRUE(h.form->Form_Load());
  const WindowHandle a = h.desktop.AddWindow(u"Report - Editor");
  h.desktop.SetForeground(a);
  h.Tick();
  h.Tick();
  // Put in after the load, so the form still holds $c - $tt; a save that got through would show as
  // that value.
  h.memory.Put(u"Format", u"kept");
  h.memory.FailReplace(true);
  h.desktop.SetRefusesWrites(a, true);
  h.tray.FailShell(true);
  h.log.Clear();
  std::int16_t cancel = 0;
  h.form->Form_QueryUnload(cancel, UnloadMode::kControlMenu);
  // The lost options are told (here, without notifications, in a box) once
  // the caption is back and the icon gone, before the end.
  EXPECT_EQ(h.log.entries(), (std::vector<std::string>{"store.replace", "window.settext", "tray.2",
                                                       "host.messagebox", "host.end"}));
  EXPECT_EQ(h.memory.Peek(u"Format"), u"kept");  // the failed save left the old options whole
  EXPECT_TRUE(h.host.ended());
}

TEST(ShutDownTest, WithoutIconOrTargetNothingElseChanges) {
  FormHarness h({u"/noicon"});
  ASSERT_TRUE(h.form->Form_Load());
  const WindowHandle b = h.desktop.AddWindow(u"Other");
  h.desktop.ResetCounters();
  std::int16_t cancel = 0;
  h.form->Form_QueryUnload(cancel, UnloadMode::kControlMenu);
  EXPECT_EQ(h.desktop.CountersOf(b).writes, 0);
  EXPECT_EQ(h.desktop.Caption(b), u"Other");
  // The delete is still sent; the shell refuses it.
  ASSERT_EQ(h.tray.calls().size(), 1u);
  EXPECT_EQ(h.tray.calls()[0].action, TrayAction::kDelete);
  // An empty store loads as count -1, which adds the first-run rule, and that one rule is saved as
  // a count of 1.
  EXPECT_EQ(h.memory.Peek(u"RemoveCount"), u"1");
  EXPECT_TRUE(h.host.ended());
}

}  // namespace
}  // namespace stampix
