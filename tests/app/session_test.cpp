/*
 * Runs a whole Session against in-memory fakes and checks what it does at the start, on ticks and
 * at the end. Process wires the fakes together: settings store, window texts, tray, host and
 * caption record note calls in one CallLog, so a test can compare the order of steps across
 * services, while report lines gather in reported. Stored options or a leftover record have to be
 * in place before Start, which loads the form and repairs stamped windows. After that, Tick plays
 * the timer and ShutDown ends the session. The last tests look at what the user is told.
 */
#include "app/session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/recovery/caption_record.h"
#include "core/text/utf8.h"
#include "core/tracker/title_tracker.h"
#include "platform/sim/fake_notices.h"
#include "tests/core/recovery/memory_record_store.h"
#include "tests/ui/form_harness.h"

namespace stampix {
namespace {

using testing::LoggedStore;
using testing::LoggedWindowText;

constexpr std::u16string_view kOwn = u"Report - Editor";
// What the default format $c - $tt makes of kOwn at the fixed clock's time.
constexpr std::u16string_view kStamped = u"Report - Editor - 21:05:07";

// The caption record, with each call noted in the shared log.
class LoggedRecordStore final : public CaptionRecordStore {
 public:
  explicit LoggedRecordStore(CallLog& log) : log_(log) {}
  ReadResult Read() override {
    // Logged before the call is passed on, so an attempt that fails still shows in the order of
    // steps.
    log_.Add("record.read");
    return inner.Read();
  }
  bool Write(std::string_view bytes) override {
    log_.Add("record.write");
    return inner.Write(bytes);
  }
  bool Clear() override {
    log_.Add("record.clear");
    return inner.Clear();
  }
  // Open to the tests, which preset or inspect the bytes and switch on failures without leaving
  // log entries.
  MemoryRecordStore inner;

 private:
  CallLog& log_;
};

// Some case tables fill this by position, as {u"", true, false}, so the order of the fields is
// part of their meaning.
struct ProcessOptions {
  std::u16string commandLine{};
  bool trayAvailable = true;
  bool anotherInstanceRunning = false;
  // False gives the session a null record store.
  bool withRecord = true;
  // Whether the desktop has a notification service.
  bool notifications = true;
};

// One "process": a Session over fakes of every service.
struct Process {
  // The services take references to the members below, and the steady clock reads steadyNow
  // through this, so a Process has to stay at the address where it was built.
  explicit Process(ProcessOptions o = {})
      : store(memory, log),
        windows(desktop, log),
        tray(&log),
        host(&log),
        instance(o.anotherInstanceRunning),
        records(log),
        notices(o.notifications),
        session(SessionServices{
            .form = {.windowText = windows,
                     .clock = clock,
                     .settings = store,
                     .notifyArea = tray,
                     .host = host,
                     .instanceCheck = instance,
                     .decimalSeparator = u".",
                     .view = nullptr,
                     .notices = &notices,
                     .settingsName = u"/home/u/.config/Quillon/Stampix.ini",
                     .steadyClock = [this] { return steadyNow; }},
            .commandLine = o.commandLine,
            .records = o.withRecord ? &records : nullptr,
            .recordName = u"/run/rec",
            .trayAvailable = o.trayAvailable,
            .report = [this](std::u16string_view line) { reported.emplace_back(line); }}) {}

  // What a killed run left behind: window `shown` stamped over `own`.
  WindowHandle LeftStamped(std::u16string_view own, std::u16string_view shown) {
    // The record is put straight into the inner store, so the log stays empty. It keeps the
    // window's identity next to its handle and own as the title to give back, while shown is what
    // the window displays.
    const WindowHandle w = desktop.AddWindow(std::u16string(shown));
    const CaptionRecord record{
        .inputs = {u"$c - $tt", {}, false, u"C:\\Tools"},
        .windows = {{w, desktop.WindowIdentity(w), std::u16string(own), {}}}};
    records.inner.bytes = SerializeCaptionRecord(record);
    return w;
  }
  void Tick() { session.form().Timer1_Timer(); }
  void Click(TrayClick click) { session.form().Msghook1_Message(click); }
  std::vector<TrayAction> TrayActions() const {
    std::vector<TrayAction> actions;
    for (const auto& call : tray.calls()) actions.push_back(call.action);
    return actions;
  }

  // Order matters from here on: members are built from top to bottom, and the ones that log or
  // wrap need log, memory and desktop in place first.
  CallLog log;
  MemorySettingsStore memory;
  LoggedStore store;
  SimulatedDesktop desktop;
  LoggedWindowText windows;
  FixedSurroundings clock;
  FakeNotifyArea tray;
  FakeFormHost host;
  FakeInstanceCheck instance;
  LoggedRecordStore records;
  FakeNotices notices;
  std::vector<std::u16string> reported;
  std::chrono::steady_clock::time_point steadyNow{};
  // Last, so that it is built after the services it refers to and destroyed before them.
  Session session;
};

TEST(SessionStartTest, FormLoadThenRecoveryThenTheFirstTick) {
  Process p;
  const WindowHandle left = p.LeftStamped(kOwn, kStamped);
  ASSERT_TRUE(p.session.Start());
  // The icon is the last step of Form_Load; the repair follows, before any tick.
  EXPECT_EQ(p.log.entries(),
            (std::vector<std::string>{"host.state0", "hook.window", "hook.clicks", "tray.0",
                                      "record.read", "window.settext", "record.clear"}));
  EXPECT_EQ(p.desktop.Caption(left), kOwn);
  EXPECT_EQ(p.reported,
            std::vector<std::u16string>{
                u"stampix: gave 1 window(s) their own title back after an unclean end"});

  // The repaired window is treated like any other afterwards: once in front, it gets a stamp
  // again.
  p.desktop.SetForeground(left);
  p.Tick();
  p.Tick();
  EXPECT_EQ(p.desktop.Caption(left), kStamped);
}

// A window that kept the killed run's stamp (a terminal's title stack) and
// hands it back later: taken as the own caption it stood for.
TEST(SessionStartTest, AStampOfTheKilledRunHandedBackLaterIsNotANewName) {
  Process p;
  const WindowHandle left = p.LeftStamped(kOwn, kStamped);
  ASSERT_TRUE(p.session.Start());
  p.desktop.SetForeground(left);
  p.Tick();
  p.Tick();
  // A real rename in between, so that the own caption held by the tracker is no longer kOwn when
  // the old stamp returns.
  p.desktop.SetCaption(left, u"vim notes.txt");
  p.Tick();
  ASSERT_EQ(p.session.form().Tracker().OldCaption(), u"vim notes.txt");
  p.steadyNow += std::chrono::seconds(1);
  // The time differs from the fixed clock's, so this is not the stamp this run wrote. Taken as a
  // new name it would end up as Report - Editor - 02:44:47 - 21:05:07; the tracker has to cut it
  // back to kOwn.
  p.desktop.SetCaption(left, std::u16string(kOwn) + u" - 02:44:47");
  p.Tick();
  EXPECT_EQ(p.session.form().Tracker().OldCaption(), kOwn);
  EXPECT_EQ(p.desktop.Caption(left), kStamped);
}

TEST(SessionStartTest, ASecondLaunchHandsOffWithoutTouchingTheRecord) {
  Process p({.anotherInstanceRunning = true});
  const WindowHandle left = p.LeftStamped(kOwn, kStamped);
  EXPECT_FALSE(p.session.Start());
  // One store.save, for ShowNow, and no record.read: the record may belong to the instance that is
  // running, and repairing from it could strip live stamps.
  EXPECT_EQ(p.log.entries(), std::vector<std::string>{"store.save"});
  EXPECT_EQ(p.memory.Peek(u"ShowNow"), u"Y");
  EXPECT_TRUE(p.records.inner.bytes.has_value());
  EXPECT_EQ(p.desktop.Caption(left), kStamped);  // the running instance's stamp, maybe
  EXPECT_TRUE(p.reported.empty());
}

TEST(SessionStartTest, TheIconModeFollowsTheCommandLineAndTheTray) {
  struct Case {
    const char* name;
    ProcessOptions options;
    IconMode mode;
    bool started;
    bool icon;
    bool toldNoTray;
  };
  // An asked-for /noicon outranks a missing tray and is not reported. With another instance
  // running the missing tray changes nothing either: the mode stays kIcon and no line is reported,
  // as this process is about to end.
  const Case cases[] = {
      {"tray present", {u"", true, false}, IconMode::kIcon, true, true, false},
      {"explicit /noicon", {u"/noicon", true, false}, IconMode::kNoIconAsked, true, false, false},
      {"/noicon, no tray",
       {u"x /noicon", false, false},
       IconMode::kNoIconAsked,
       true,
       false,
       false},
      {"no tray", {u"", false, false}, IconMode::kNoIconNoTray, true, false, true},
      {"second instance, no tray", {u"", false, true}, IconMode::kIcon, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Process p(c.options);
    // Read before Start, so the mode has to be settled by the constructor.
    EXPECT_EQ(p.session.iconMode(), c.mode);
    EXPECT_EQ(p.session.Start(), c.started);
    EXPECT_EQ(p.tray.iconShown(), c.icon);
    const std::vector<std::u16string> noTray{
        u"stampix: no system tray on this desktop; running as with /noicon"};
    EXPECT_EQ(p.reported, c.toldNoTray ? noTray : std::vector<std::u16string>{});
    if (c.started) {
      EXPECT_EQ(p.session.form().ShowIcon(), c.icon);
    }
  }
}

TEST(SessionStartTest, WithoutTrayTheShowRequestIsAnswered) {
  Process p({.trayAvailable = false});
  ASSERT_TRUE(p.session.Start());
  p.memory.Put(u"ShowNow", u"Y");
  p.Tick();
  EXPECT_TRUE(p.host.IsVisible());
  EXPECT_FALSE(p.memory.Peek(u"ShowNow").has_value());
}

TEST(SessionJournalTest, TheRecordHoldsTheFormsOwnInputsUntilClearedAfterTheShutDown) {
  Process p;
  ASSERT_TRUE(p.session.Start());
  // Changed after the start, so the record must follow the form's present values and not the
  // loaded ones.
  p.clock.SetCurrentDirectory(u"/home/u");
  p.session.form().SetFormatText(u"$c [$tt]");
  p.session.form().SetAmPmValue(1);
  const WindowHandle a = p.desktop.AddWindow(std::u16string(kOwn));
  p.desktop.SetForeground(a);
  p.Tick();
  p.Tick();
  ASSERT_TRUE(p.records.inner.bytes.has_value());
  const std::optional<CaptionRecord> record = ParseCaptionRecord(*p.records.inner.bytes);
  ASSERT_TRUE(record.has_value());
  // The rule was not set here: the empty store loads as a first run, which brings that one rule
  // along.
  EXPECT_EQ(record->inputs,
            (StampInputs{u"$c [$tt]", {u" - Microsoft Internet Explorer"}, true, u"/home/u"}));
  ASSERT_EQ(record->windows.size(), 1u);
  EXPECT_EQ(record->windows[0].ownCaption, kOwn);

  // The caption is given back first and the record cleared after it. Cleared earlier, it could no
  // longer help a next start if the process died in between.
  p.session.ShutDown(UnloadMode::kControlMenu);
  EXPECT_EQ(p.desktop.Caption(a), kOwn);
  EXPECT_TRUE(p.session.ClearRecord());
  EXPECT_FALSE(p.records.inner.bytes.has_value());
}

TEST(SessionJournalTest, AFailingRecordIsReportedOnceByName) {
  Process p;
  ASSERT_TRUE(p.session.Start());
  p.records.inner.failWrites = true;
  // A second window gives the failure another chance to be reported; the list must still hold one
  // line.
  for (const char16_t* own : {u"A", u"B"}) {
    p.desktop.SetForeground(p.desktop.AddWindow(own));
    p.Tick();
  }
  EXPECT_EQ(p.reported,
            std::vector<std::u16string>{u"stampix: could not write the caption record /run/rec"});
}

TEST(SessionJournalTest, WithoutARecordStoreTheProgramStillRuns) {
  Process p({.withRecord = false});
  ASSERT_TRUE(p.session.Start());
  p.desktop.SetForeground(p.desktop.AddWindow(std::u16string(kOwn)));
  p.Tick();
  p.Tick();
  // With no record store there is nothing to clear, and that counts as success.
  EXPECT_TRUE(p.session.ClearRecord());
  EXPECT_TRUE(p.reported.empty());
}

TEST(SessionShutDownTest, RunsOnceHoweverManyAskAndWhenAskedDuringItself) {
  Process p;
  ASSERT_TRUE(p.session.Start());
  const WindowHandle a = p.desktop.AddWindow(std::u16string(kOwn));
  p.desktop.SetForeground(a);
  p.Tick();
  p.Tick();
  // A signal arriving in the middle of the save asks again.
  p.store.duringReplace = [&] { p.session.ShutDown(UnloadMode::kSessionEnd); };
  p.log.Clear();
  // Runs the save, which calls ShutDown again from inside. The session has to know by then that it
  // is ending, or the inner call would start a second round of steps.
  p.session.ShutDown(UnloadMode::kControlMenu);
  EXPECT_TRUE(p.session.ended());
  p.session.ShutDown(UnloadMode::kControlMenu);
  // Menu and window close are further ways to the same end, and they too must add nothing to the
  // log.
  p.session.form().mnuMenu_Click(MenuItem::kExit);
  std::int16_t cancel = 0;
  p.session.form().Form_QueryUnload(cancel, UnloadMode::kCode);
  EXPECT_EQ(p.log.entries(),
            (std::vector<std::string>{"store.replace", "window.settext", "tray.2", "host.end"}));
  EXPECT_EQ(p.memory.Peek(u"Format"), u"$c - $tt");
  EXPECT_EQ(p.desktop.Caption(a), kOwn);
}

TEST(SessionTrayHostTest, ATrayThatAppearsLaterIsUsedUnlessNoIconWasAsked) {
  struct Case {
    const char* name;
    ProcessOptions options;
    std::vector<TrayAction> actions;  // from the appearance on
    bool iconAfter;
    IconMode modeAfter;
  };
  // A session that fell back for want of a tray becomes kIcon, one that had its icon adds it anew,
  // and an explicit /noicon stays without.
  const Case cases[] = {
      {"fell back for want of a tray", {u"", false}, {TrayAction::kAdd}, true, IconMode::kIcon},
      {"showing its icon", {u"", true}, {TrayAction::kAdd}, true, IconMode::kIcon},
      {"explicit /noicon", {u"/noicon", true}, {}, false, IconMode::kNoIconAsked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Process p(c.options);
    p.session.TrayHostAppeared();  // before the start: nothing to show yet
    EXPECT_TRUE(p.tray.calls().empty());
    ASSERT_TRUE(p.session.Start());
    p.tray.ForgetIcon();  // a host that appears holds no icon of ours
    // Start may already have added an icon; calls up to here are cut off below, leaving those
    // caused by the appearance.
    const std::size_t before = p.tray.calls().size();
    p.session.TrayHostAppeared();
    const std::vector<TrayAction> actions = p.TrayActions();
    EXPECT_EQ(std::vector<TrayAction>(actions.begin() + static_cast<long>(before), actions.end()),
              c.actions);
    EXPECT_EQ(p.tray.iconShown(), c.iconAfter);
    EXPECT_EQ(p.session.iconMode(), c.modeAfter);
    EXPECT_EQ(p.session.form().ShowIcon(), c.iconAfter);
    if (c.iconAfter) {
      // The hook and the click watch have to follow the icon, or a late icon would be shown but
      // not react.
      EXPECT_EQ(p.tray.hookWindow(), p.host.FormWindowHandle());
      EXPECT_TRUE(p.tray.clicksWatched());
      EXPECT_EQ(p.tray.shownRecord().tip, u"Q Stampix");
    }
  }
}

TEST(SessionTrayHostTest, AnIconShownLateWorksAndALaunchStillShowsTheWindow) {
  Process p({.trayAvailable = false});
  ASSERT_TRUE(p.session.Start());
  p.session.TrayHostAppeared();
  p.memory.Put(u"ShowNow", u"Y");
  p.Tick();
  EXPECT_TRUE(p.host.IsVisible());
  EXPECT_FALSE(p.memory.Peek(u"ShowNow").has_value());
  // Clicked after the tick: the press switches the timer off and turns the picture to kDisabled.
  p.Click(TrayClick::kLeftPress);
  EXPECT_FALSE(p.session.form().TimerEnabled());
  EXPECT_EQ(p.tray.shownRecord().picture, TrayPicture::kDisabled);
}

TEST(SessionTrayHostTest, NothingAfterTheEnd) {
  Process p;
  ASSERT_TRUE(p.session.Start());
  p.session.ShutDown(UnloadMode::kControlMenu);
  // Counted after the shut-down, so its own icon delete is not mistaken for a late call.
  const std::size_t calls = p.tray.calls().size();
  p.session.TrayHostAppeared();
  EXPECT_EQ(p.tray.calls().size(), calls);
}

TEST(RecoveryReportLinesTest, EachOutcomeHasItsWords) {
  using Outcome = RecoveryReport::Outcome;
  struct Case {
    const char* name;
    RecoveryReport report;
    std::u16string recordName;
    std::vector<std::u16string> lines;
  };
  // Gone windows get no line of their own. Restored and refused ones are counted apart, so 2 and 1
  // make two lines. A record that could not be cleared adds a line after a repair but not when it
  // was unreadable.
  const Case cases[] = {
      {"nothing recorded", {}, u"/r", {}},
      {"nothing left to mend", {.outcome = Outcome::kRecovered, .gone = 2}, u"/r", {}},
      {"unreadable, named",
       {.outcome = Outcome::kUnreadable, .cleared = false},
       u"/r",
       {u"stampix: cannot read the caption record /r"}},
      {"junk, unnamed",
       {.outcome = Outcome::kJunk},
       u"",
       {u"stampix: the caption record was not a record; removed"}},
      {"mended and refused",
       {.outcome = Outcome::kRecovered, .restored = 2, .writeFailed = 1},
       u"/r",
       {u"stampix: gave 2 window(s) their own title back after an unclean end",
        u"stampix: 1 window(s) refused their own title back"}},
      {"mended, kept",
       {.outcome = Outcome::kRecovered, .restored = 1, .cleared = false},
       u"/r",
       {u"stampix: gave 1 window(s) their own title back after an unclean end",
        u"stampix: cannot remove the caption record /r"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecoveryReportLines(c.report, c.recordName), c.lines);
  }
}

}  // namespace
}  // namespace stampix

namespace stampix {
namespace {

// What the user is shown at start: where Stampix runs, and options that
// could not be read.
TEST(SessionNoticeTest, AFirstStartSaysWhereStampixRunsAndLaterStartsDoNot) {
  struct Case {
    const char* name;
    ProcessOptions options;
    bool storedBefore;
    std::vector<std::u16string> summaries;
  };
  // A first start is one with no stored options. A tray or an asked-for /noicon is announced just
  // then, while a missing tray, which the user did not choose, is announced at later starts too.
  const Case cases[] = {
      {"first start with a tray", {}, false, {u"Stampix is running"}},
      {"later start with a tray", {}, true, {}},
      {"first start, /noicon",
       {.commandLine = u"/noicon"},
       false,
       {u"Stampix is running without a tray icon"}},
      {"later start, /noicon", {.commandLine = u"/noicon"}, true, {}},
      {"no tray: every start",
       {.trayAvailable = false},
       true,
       {u"Stampix is running without a tray icon"}},
      {"second launch says nothing", {.anotherInstanceRunning = true}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Process p(c.options);
    if (c.storedBefore) p.memory.Put(u"RemoveCount", u"0");
    p.session.Start();
    std::vector<std::u16string> summaries;
    for (const Notice& notice : p.notices.shown) summaries.push_back(notice.summary);
    EXPECT_EQ(summaries, c.summaries);
    EXPECT_FALSE(p.host.IsVisible()) << "the notification says it; the window stays hidden";
  }
}

TEST(SessionNoticeTest, AnyStoredOptionMeansAnEarlierRunAShowRequestDoesNot) {
  for (const char16_t* key : {u"Format", u"AMPM", u"Speed", u"RemoveCount", u"SkipCount"}) {
    SCOPED_TRACE(Utf16ToUtf8(key));
    Process p;
    p.memory.Put(key, u"1");
    ASSERT_TRUE(p.session.Start());
    EXPECT_TRUE(p.notices.shown.empty());
  }
  Process asked;
  asked.memory.Put(u"ShowNow", u"Y");
  ASSERT_TRUE(asked.session.Start());
  EXPECT_EQ(asked.notices.shown.size(), 1u) << "a left show request is no earlier run";
}

TEST(SessionNoticeTest, TheTrayWelcomeNamesTheIconAndTheWayToTheOptions) {
  Process p;
  ASSERT_TRUE(p.session.Start());
  ASSERT_EQ(p.notices.shown.size(), 1u);
  // Matched by phrases, so the rest of the wording is free to change.
  const std::u16string& body = p.notices.shown[0].body;
  EXPECT_NE(body.find(u"system tray"), std::u16string::npos) << Utf16ToUtf8(body);
  EXPECT_NE(body.find(u"double click"), std::u16string::npos) << Utf16ToUtf8(body);
  EXPECT_NE(body.find(u"Starting Stampix again"), std::u16string::npos) << Utf16ToUtf8(body);
}

TEST(SessionNoticeTest, AfterAFirstRunHasSavedTheNextStartIsQuiet) {
  Process first;
  ASSERT_TRUE(first.session.Start());
  first.session.ShutDown(UnloadMode::kControlMenu);
  Process second;
  // Carries over what the first run saved. Format, AMPM, Speed and RemoveCount are written
  // whatever their values, so even a run that changed nothing leaves a store that is not empty.
  second.memory = first.memory;
  ASSERT_TRUE(second.session.Start());
  EXPECT_EQ(first.notices.shown.size(), 1u);
  EXPECT_TRUE(second.notices.shown.empty());
}

TEST(SessionNoticeTest, WithoutNotificationsTheFirstStartOpensTheOptionsWindowOnce) {
  Process p({.notifications = false});
  ASSERT_TRUE(p.session.Start());
  // The opened window stands in for the notification, so no message box comes on top of it.
  EXPECT_TRUE(p.host.IsVisible());
  EXPECT_EQ(p.host.GetWindowState(), WindowState::kNormal);
  EXPECT_TRUE(p.host.focused());
  EXPECT_TRUE(p.host.messageBoxes().empty());

  Process later({.notifications = false});
  later.memory.Put(u"RemoveCount", u"1");
  ASSERT_TRUE(later.session.Start());
  EXPECT_FALSE(later.host.IsVisible());

  // "/noicon" asks for no visible window, first start or not.
  Process noIcon({.commandLine = u"/noicon", .notifications = false});
  ASSERT_TRUE(noIcon.session.Start());
  EXPECT_FALSE(noIcon.host.IsVisible());
}

// Closing the window ends the program: without a tray it opens on the first
// start only, not at every login.
TEST(SessionNoticeTest, WithoutTrayOrNotificationsOnlyTheFirstStartOpensTheWindow) {
  Process first({.trayAvailable = false, .notifications = false});
  ASSERT_TRUE(first.session.Start());
  EXPECT_TRUE(first.host.IsVisible());

  Process later({.trayAvailable = false, .notifications = false});
  later.memory.Put(u"RemoveCount", u"0");
  ASSERT_TRUE(later.session.Start());
  EXPECT_FALSE(later.host.IsVisible());
  later.memory.Put(u"ShowNow", u"Y");
  later.Tick();
  EXPECT_TRUE(later.host.IsVisible()) << "launching again still opens it";
}

TEST(SessionNoticeTest, UnreadableOptionsAreToldOnceWithWhereAndWhatToDo) {
  for (const bool notifications : {true, false}) {
    SCOPED_TRACE(notifications ? "notification" : "message box");
    Process p({.notifications = notifications});
    p.memory.FailReads(true);
    ASSERT_TRUE(p.session.Start());
    std::vector<std::u16string> texts;
    // Both ways of telling are gathered into one list, since the case decides which is used and
    // the total has to be one.
    for (const Notice& notice : p.notices.shown) texts.push_back(notice.body);
    for (const auto& box : p.host.messageBoxes()) texts.push_back(box.text);
    ASSERT_EQ(texts.size(), 1u) << "one notice, and no welcome: the store is not empty";
    EXPECT_NE(texts[0].find(u"/home/u/.config/Quillon/Stampix.ini"), std::u16string::npos);
    EXPECT_NE(texts[0].find(u"default options and will not save them"), std::u16string::npos);
    EXPECT_NE(texts[0].find(u"start Stampix again"), std::u16string::npos);
    // The shut-down leaves the store alone and says nothing more.
    p.session.ShutDown(UnloadMode::kControlMenu);
    // A failed load means no save is tried, so there is no second message about options that could
    // not be saved.
    EXPECT_EQ(p.notices.shown.size() + p.host.messageBoxes().size(), 1u);
  }
}

TEST(SessionNoticeTest, OptionsThatCouldNotBeSavedAreToldWithoutHoldingUpTheEnd) {
  struct Case {
    const char* name;
    bool notifications;
    UnloadMode mode;
    std::size_t notices;
    std::size_t boxes;
  };
  // A notification does not wait for an answer, so it is sent at the session's end too. A box
  // waits, so it appears when the user closed the window and not for kSessionEnd or kTaskManager.
  const Case cases[] = {
      {"notification at Exit", true, UnloadMode::kCode, 1, 0},
      {"notification at the session's end", true, UnloadMode::kSessionEnd, 1, 0},
      {"box when the user closed it", false, UnloadMode::kControlMenu, 0, 1},
      {"no box that would hold up the session's end", false, UnloadMode::kSessionEnd, 0, 0},
      {"no box for a signal", false, UnloadMode::kTaskManager, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Process p({.notifications = c.notifications});
    // Makes this a later start, so neither the welcome nor the opened window gets in the way.
    p.memory.Put(u"RemoveCount", u"0");
    ASSERT_TRUE(p.session.Start());
    const WindowHandle w = p.desktop.AddWindow(std::u16string(kOwn));
    p.desktop.SetForeground(w);
    p.Tick();
    p.Tick();
    // Without a stamp in place the check for kOwn after the end would prove nothing.
    ASSERT_NE(p.desktop.Caption(w), kOwn);
    p.memory.FailReplace(true);
    p.notices.shown.clear();
    p.session.ShutDown(c.mode);
    EXPECT_EQ(p.desktop.Caption(w), kOwn);
    EXPECT_TRUE(p.host.ended());
    ASSERT_EQ(p.notices.shown.size(), c.notices);
    EXPECT_EQ(p.host.messageBoxes().size(), c.boxes);
    if (c.notices == 1) {
      EXPECT_EQ(p.notices.shown[0].summary, u"Stampix could not save its options");
      EXPECT_NE(p.notices.shown[0].body.find(u"are lost"), std::u16string::npos);
    }
  }
}

}  // namespace
}  // namespace stampix
