/*
 * Drives a title tracker over a simulated desktop and checks what its observer, the caption
 * journal, leaves in an in-memory record store. Each tick moves the clock and lets the tracker
 * stamp the window in front; when a target is taken, renamed or released, the journal writes or
 * clears the record. The tests count those store calls, parse the stored bytes, or run the
 * recovery on them as the next start would. A second fixture gives the journal a hand-moved timer,
 * to test writes that are held back and spaced out.
 */
#include "core/recovery/caption_journal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/composer/caption_composer.h"
#include "core/recovery/caption_recovery.h"
#include "core/tracker/title_tracker.h"
#include "platform/sim/fixed_surroundings.h"
#include "platform/sim/simulated_desktop.h"
#include "tests/core/recovery/memory_record_store.h"

namespace stampix {
namespace {

// A tracker stamping with the real composer, its journal, and a clock that
// moves on a second per tick.
class CaptionJournalTest : public ::testing::Test {
 protected:
  // The clock moves before the stamp, so the n-th tick stamps n seconds after 21:05:00: five ticks
  // give 21:05:05. Minutes carry no further into hours, so a test has to stay below 3300 ticks.
  void Tick() {
    ++now.second;
    if (now.second == 60) {
      now.second = 0;
      ++now.minute;
    }
    clock.SetNow(now);
    tracker.Tick([this](const std::u16string& base) {
      return ComposeCaption({.templateText = inputs.templateText,
                             .baseCaption = base,
                             .rules = &inputs.rules,
                             .ampm = inputs.ampm},
                            clock);
    });
  }
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) Tick();
  }

  StampInputs inputs{u"$c - $tt", {u" - Editor"}, false, u"/home/u"};
  LocalDateTime now{
      .year = 2004, .month = 3, .day = 5, .weekday = 5, .hour = 21, .minute = 5, .second = 0};
  FixedSurroundings clock;
  SimulatedDesktop desktop;
  MemoryRecordStore store;
  std::vector<std::string> failures;
  // The journal holds the store and calls back into this fixture, so inputs, store and failures
  // stay declared above it: they are built before it and outlive it.
  CaptionJournal journal{store, [this] { return inputs; },
                         [this](std::string_view what) { failures.emplace_back(what); }};
  TitleTracker tracker{desktop};

  void SetUp() override {
    clock.SetCurrentDirectory(inputs.directory);
    tracker.SetTargetObserver(&journal);
  }
};

TEST_F(CaptionJournalTest, StoreIsTouchedOnlyWhenTheTargetOrItsCaptionChanges) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  const WindowHandle b = desktop.AddWindow(u"Notes");
  desktop.SetForeground(a);
  Ticks(50);
  // Fifty ticks write fifty different times into the window, but the own caption behind them stays
  // the same, so the one record made when the window was taken still holds.
  EXPECT_EQ(store.writes, 1);
  EXPECT_EQ(desktop.Caption(a), u"Report - 21:05:50");

  desktop.SetCaption(a, u"Summary - Editor");
  Ticks(50);
  EXPECT_EQ(store.writes, 2);

  desktop.SetForeground(b);
  Ticks(50);
  // A released (cleared), B taken (written).
  EXPECT_EQ(store.clears, 1);
  EXPECT_EQ(store.writes, 3);
  EXPECT_EQ(desktop.Caption(a), u"Summary - Editor");
  // The stamping itself goes on at every tick; it is only the record that is written once per
  // target and caption.
  EXPECT_GT(desktop.CountersOf(b).writes, 40);
}

TEST_F(CaptionJournalTest, AKilledRunIsMendedByTheNextStart) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  const WindowHandle other = desktop.AddWindow(u"Notes");
  desktop.SetForeground(a);
  Ticks(5);
  // The rename comes while the window is already recorded, so the record has to follow it: mending
  // from the first one would bring back the outdated "Report - Editor".
  desktop.SetCaption(a, u"Summary - Editor");
  Ticks(5);
  ASSERT_EQ(desktop.Caption(a), u"Summary - 21:05:10");
  // The process dies here: no restore, the record stays behind.
  ASSERT_TRUE(store.bytes.has_value());

  const RecoveryReport report = RecoverCaptions(desktop, store, EnglishLocaleTexts());
  EXPECT_EQ(report.restored, 1);
  EXPECT_EQ(desktop.Caption(a), u"Summary - Editor");
  EXPECT_EQ(desktop.Caption(other), u"Notes");
  EXPECT_FALSE(store.bytes.has_value());
}

// What a binding with native titles hands out: here, the caption the window
// shows when asked, so the test sees when it was asked.
class ShownCaptionTitles final : public NativeTitles {
 public:
  explicit ShownCaptionTitles(SimulatedDesktop& desktop) : desktop_(desktop) {}
  std::string OwnTitleRecord(WindowHandle window) override {
    const std::u16string caption = desktop_.Caption(window);
    // Narrows each UTF-16 unit to one char, which keeps the text intact only for ASCII captions
    // such as those used here.
    return "own:" + std::string(caption.begin(), caption.end());
  }
  bool RestoreTitleRecord(WindowHandle, std::string_view) override { return false; }

 private:
  SimulatedDesktop& desktop_;
};

TEST_F(CaptionJournalTest, RecordKeepsTheNativeTitleFromBeforeTheStamp) {
  ShownCaptionTitles titles(desktop);
  CaptionJournal native{store, [this] { return inputs; }, {}, &titles};
  // Takes the place of the fixture's journal as observer, so what the store holds comes from the
  // journal that knows the native titles.
  tracker.SetTargetObserver(&native);
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  desktop.SetForeground(a);
  Ticks(5);
  ASSERT_TRUE(store.bytes.has_value());
  std::optional<CaptionRecord> record = ParseCaptionRecord(*store.bytes);
  ASSERT_TRUE(record.has_value());
  ASSERT_EQ(record->windows.size(), 1u);
  // Had the journal asked only after the first stamp, this would read "own:Report - 21:05:01".
  EXPECT_EQ(record->windows[0].nativeTitle, "own:Report - Editor");

  desktop.SetCaption(a, u"Summary - Editor");
  Ticks(5);
  record = ParseCaptionRecord(*store.bytes);
  ASSERT_TRUE(record.has_value());
  // A rename makes the journal ask for the native title again, once more before the new name is
  // stamped; otherwise the record would pair the new caption with the old title.
  EXPECT_EQ(record->windows[0].nativeTitle, "own:Summary - Editor");
  EXPECT_EQ(record->windows[0].ownCaption, u"Summary - Editor");
}

TEST_F(CaptionJournalTest, ReleaseAndShutDownLeaveNoRecord) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  desktop.SetForeground(a);
  Ticks(3);
  tracker.ReleaseTarget();
  EXPECT_FALSE(store.bytes.has_value());
  // The window is still in front, so the next ticks take it as target anew and the record comes
  // back.
  Ticks(3);
  ASSERT_TRUE(store.bytes.has_value());
  tracker.RestoreCaption();
  // Shutdown is two steps: the tracker gives the caption back, then the journal drops the record.
  // In the other order a kill in between would leave a stamped window with nothing to mend it
  // from.
  EXPECT_TRUE(journal.Clear());
  EXPECT_FALSE(store.bytes.has_value());
  EXPECT_EQ(desktop.Caption(a), u"Report - Editor");
}

TEST_F(CaptionJournalTest, WindowsWithoutRecordableCaptionOrIdentityClearTheRecord) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  const WindowHandle untitled = desktop.AddWindow(u"");
  desktop.SetForeground(a);
  Ticks(2);
  ASSERT_TRUE(store.bytes.has_value());
  // An empty caption is not recorded, but the record of the window left behind must still go,
  // since that window has its own caption back.
  desktop.SetForeground(untitled);
  Ticks(2);
  EXPECT_FALSE(store.bytes.has_value());
  // Identity 0 means unknown. A record with it could not tell this window from a later one under
  // the same handle, so nothing is written even though the caption is fine.
  journal.TargetTaken(a, 0, u"Report - Editor");
  EXPECT_FALSE(store.bytes.has_value());
}

TEST_F(CaptionJournalTest, FailingStoreIsReportedOncePerStreak) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  const WindowHandle b = desktop.AddWindow(u"Notes");
  store.failWrites = true;
  // Four changes of target, each with a refused store call, make one streak and so one report.
  for (WindowHandle w : {a, b, a, b}) {
    desktop.SetForeground(w);
    Ticks(2);
  }
  EXPECT_EQ(failures.size(), 1u);
  // The store counts refused calls too, which shows that the journal keeps trying instead of
  // giving up after the first failure.
  EXPECT_GE(store.writes + store.clears, 4);
  // One write that succeeds ends the streak, so the next failure is reported again.
  store.failWrites = false;
  desktop.SetForeground(a);
  Ticks(2);
  EXPECT_TRUE(store.bytes.has_value());
  store.failWrites = true;
  desktop.SetForeground(b);
  Ticks(2);
  EXPECT_EQ(failures.size(), 2u);
  // The stamps themselves go on while the record cannot be kept.
  EXPECT_EQ(desktop.Caption(b), u"Notes - 21:05:12");
}

// A write timer whose clock moves only when told, and that runs its flush
// when the clock passes the asked instant.
class ManualWriteTimer final : public RecordWriteTimer {
 public:
  Clock::time_point Now() override { return now_; }
  void CallAt(Clock::time_point at, std::function<void()> flush) override {
    at_ = at;
    flush_ = std::move(flush);
  }
  void Cancel() override { flush_ = nullptr; }

  void Advance(std::chrono::milliseconds step) {
    now_ += step;
    // The flush is taken out before it runs, so a flush that calls CallAt arms the timer anew
    // instead of having its request wiped afterwards. One Advance runs at most one flush, however
    // far it moves.
    if (flush_ && now_ >= at_) std::exchange(flush_, nullptr)();
  }
  bool armed() const { return static_cast<bool>(flush_); }

 private:
  Clock::time_point now_{};
  Clock::time_point at_{};
  std::function<void()> flush_;
};

class SpacedJournalTest : public CaptionJournalTest {
 protected:
  void SetUp() override {
    CaptionJournalTest::SetUp();
    tracker.SetTargetObserver(&spaced);
    // Every rename reaches the journal: its own spacing is what is tested.
    tracker.SetRenameStep(std::chrono::milliseconds(0));
  }
  // The two markers are no caption used in these tests, so a missing or unparsable record shows up
  // as such in a failed comparison.
  std::u16string RecordedCaption() const {
    if (!store.bytes) return u"<none>";
    const std::optional<CaptionRecord> record = ParseCaptionRecord(*store.bytes);
    return record && record->windows.size() == 1 ? record->windows[0].ownCaption : u"<junk>";
  }

  ManualWriteTimer timer;
  CaptionJournal spaced{store, [this] { return inputs; }, {}, nullptr, &timer};
};

TEST_F(SpacedJournalTest, ManyRenamesASecondAreWrittenAFewTimesAndTheLatestLast) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  desktop.SetForeground(a);
  Tick();
  ASSERT_EQ(store.writes, 1);  // the first stamp is recorded at once
  // Each turn is a new own caption followed by one millisecond, so 1000 renames span one second of
  // timer time. Writing each would make 1001 writes; with the spacing, three or four follow the
  // first.
  for (int i = 0; i < 1000; ++i) {
    desktop.SetCaption(
        a, u"Frame " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u" - Editor");
    tracker.Tick([](const std::u16string& base) { return base + u" - 21:05"; });
    timer.Advance(std::chrono::milliseconds(1));
  }
  EXPECT_LE(store.writes, 1 + 4);
  EXPECT_GE(store.writes, 1 + 3);
  // The last rename is still held back, and written once the spacing is over.
  EXPECT_TRUE(spaced.pending());
  timer.Advance(CaptionJournal::kWriteSpacing);
  EXPECT_FALSE(spaced.pending());
  EXPECT_EQ(RecordedCaption(), u"Frame L - Editor");  // 999 % 26 = 11
}

TEST_F(SpacedJournalTest, ANewWindowIsWrittenAtOnce) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  const WindowHandle b = desktop.AddWindow(u"Notes");
  desktop.SetForeground(a);
  Tick();
  desktop.SetCaption(a, u"Summary - Editor");
  Tick();
  ASSERT_TRUE(spaced.pending());
  // The timer has not moved since the first write, so the rename is held back and the record still
  // shows the older caption.
  EXPECT_EQ(RecordedCaption(), u"Report - Editor");
  desktop.SetForeground(b);
  Tick();
  // A's held-back caption is moot once it has its own back; B is due now.
  EXPECT_FALSE(spaced.pending());
  EXPECT_FALSE(timer.armed());
  EXPECT_EQ(RecordedCaption(), u"Notes");
  // The tracker restores from what it knows itself, so the caption is right although the record
  // never held it.
  EXPECT_EQ(desktop.Caption(a), u"Summary - Editor");
}

TEST_F(SpacedJournalTest, ReleaseAndFlushBeforeTheSpacingIsOver) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  desktop.SetForeground(a);
  Tick();
  desktop.SetCaption(a, u"Summary - Editor");
  Tick();
  ASSERT_TRUE(spaced.pending());
  spaced.Flush();
  EXPECT_EQ(RecordedCaption(), u"Summary - Editor");
  EXPECT_FALSE(timer.armed());

  // No timer time has passed since the flush, which counts as a write for the spacing, so this
  // rename is held back as well.
  desktop.SetCaption(a, u"Draft - Editor");
  Tick();
  ASSERT_TRUE(spaced.pending());
  tracker.ReleaseTarget();
  EXPECT_FALSE(store.bytes.has_value());
  // Nothing written after the release, however late the timer runs.
  timer.Advance(std::chrono::seconds(1));
  EXPECT_FALSE(store.bytes.has_value());
}

TEST_F(SpacedJournalTest, AKillAfterTheSpacingIsMendedToTheLatestCaption) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  desktop.SetForeground(a);
  Tick();
  desktop.SetCaption(a, u"Summary - Editor");
  Tick();
  // Lets the held-back write run before the kill. Without this step the record would still say
  // "Report - Editor", as the spacing had not passed.
  timer.Advance(CaptionJournal::kWriteSpacing);
  Tick();
  // The process dies here.
  const RecoveryReport report = RecoverCaptions(desktop, store, EnglishLocaleTexts());
  EXPECT_EQ(report.restored, 1);
  EXPECT_EQ(desktop.Caption(a), u"Summary - Editor");
}

}  // namespace
}  // namespace stampix
