/*
 * Drives a title tracker over a simulated desktop and checks when the journal writes, replaces or
 * clears the stored record of the window being stamped. Each tick moves the clock, composes a
 * caption and lets the tracker put it on the window in front; the tracker reports its targets to
 * the journal, its observer. The store's counters and bytes show the outcome. One test then hands
 * the same store and desktop to recovery, as the start after a killed run would.
 */
#include "core/recovery/caption_journal.h"

#include <gtest/gtest.h>

#include <string>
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
  // Seconds carry into minutes but minutes do not carry into hours. The longest test runs 150
  // ticks from 21:05:00 and so ends at 21:07:30.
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

  // Feeds both the composer in Tick and, through the journal's callback, the record. Recovery
  // knows a stamp by the recorded inputs, so the two have to agree.
  StampInputs inputs{u"$c - $tt", {u" - Editor"}, false, u"/home/u"};
  LocalDateTime now{
      .year = 2004, .month = 3, .day = 5, .weekday = 5, .hour = 21, .minute = 5, .second = 0};
  FixedSurroundings clock;
  SimulatedDesktop desktop;
  MemoryRecordStore store;
  std::vector<std::string> failures;
  // Declared after the store it refers to. Each failure report is kept as one entry, which lets a
  // test count them.
  CaptionJournal journal{store, [this] { return inputs; },
                         [this](std::string_view what) { failures.emplace_back(what); }};
  TitleTracker tracker{desktop};

  void SetUp() override {
    // Gives the composer the same directory that the record will carry.
    clock.SetCurrentDirectory(inputs.directory);
    tracker.SetTargetObserver(&journal);
  }
};

TEST_F(CaptionJournalTest, StoreIsTouchedOnlyWhenTheTargetOrItsCaptionChanges) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  const WindowHandle b = desktop.AddWindow(u"Notes");
  desktop.SetForeground(a);
  Ticks(50);
  // Fifty stamps, one store write: the record holds the window's own caption, which the ticking
  // time does not alter.
  EXPECT_EQ(store.writes, 1);
  EXPECT_EQ(desktop.Caption(a), u"Report - 21:05:50");

  // The program renames its window, so the recorded own caption is out of date and has to be
  // written again.
  desktop.SetCaption(a, u"Summary - Editor");
  Ticks(50);
  EXPECT_EQ(store.writes, 2);

  desktop.SetForeground(b);
  Ticks(50);
  // A released (cleared), B taken (written).
  EXPECT_EQ(store.clears, 1);
  EXPECT_EQ(store.writes, 3);
  EXPECT_EQ(desktop.Caption(a), u"Summary - Editor");
  // The desktop goes on being written nearly every second, in contrast to the single store write
  // for the same window.
  EXPECT_GT(desktop.CountersOf(b).writes, 40);
}

TEST_F(CaptionJournalTest, AKilledRunIsMendedByTheNextStart) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  const WindowHandle other = desktop.AddWindow(u"Notes");
  desktop.SetForeground(a);
  Ticks(5);
  desktop.SetCaption(a, u"Summary - Editor");
  Ticks(5);
  ASSERT_EQ(desktop.Caption(a), u"Summary - 21:05:10");
  // The process dies here: no restore, the record stays behind.
  ASSERT_TRUE(store.bytes.has_value());

  // Recovery gets nothing from the tracker or the journal, only the desktop and the stored bytes.
  // It must give back the later caption, Summary, which shows that the rename reached the record.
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
  // Asked too late, this would return the stamped text, such as Report - 21:05:01, and the test's
  // comparison would fail.
  std::string OwnTitleRecord(WindowHandle window) override {
    const std::u16string caption = desktop_.Caption(window);
    return "own:" + std::string(caption.begin(), caption.end());
  }
  bool RestoreTitleRecord(WindowHandle, std::string_view) override { return false; }

 private:
  SimulatedDesktop& desktop_;
};

TEST_F(CaptionJournalTest, RecordKeepsTheNativeTitleFromBeforeTheStamp) {
  ShownCaptionTitles titles(desktop);
  CaptionJournal native{store, [this] { return inputs; }, {}, &titles};
  // Takes the place of the fixture's journal, which was set up without native titles. Both use the
  // same store, so the checks below read it as usual.
  tracker.SetTargetObserver(&native);
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  desktop.SetForeground(a);
  Ticks(5);
  ASSERT_TRUE(store.bytes.has_value());
  std::optional<CaptionRecord> record = ParseCaptionRecord(*store.bytes);
  ASSERT_TRUE(record.has_value());
  // Must hold before the first window is looked at by index.
  ASSERT_EQ(record->windows.size(), 1u);
  EXPECT_EQ(record->windows[0].nativeTitle, "own:Report - Editor");

  // A rename while the window stays in front has to refresh the native title together with the own
  // caption.
  desktop.SetCaption(a, u"Summary - Editor");
  Ticks(5);
  record = ParseCaptionRecord(*store.bytes);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->windows[0].nativeTitle, "own:Summary - Editor");
  EXPECT_EQ(record->windows[0].ownCaption, u"Summary - Editor");
}

TEST_F(CaptionJournalTest, ReleaseAndShutDownLeaveNoRecord) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  desktop.SetForeground(a);
  Ticks(3);
  // Releasing clears the record, but the window is still in front, so the next ticks take it again
  // and a new record appears.
  tracker.ReleaseTarget();
  EXPECT_FALSE(store.bytes.has_value());
  Ticks(3);
  ASSERT_TRUE(store.bytes.has_value());
  // The shutdown order: caption first, record second. The other way round, a process dying between
  // the two steps would leave a stamp with no record to undo it.
  tracker.RestoreCaption();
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
  // An empty caption is not recorded. The record of the window before it has to go all the same,
  // since that window has its own caption back.
  desktop.SetForeground(untitled);
  Ticks(2);
  EXPECT_FALSE(store.bytes.has_value());
  // Calls the observer directly with identity 0, standing for no identity. The store is already
  // empty here, so the check is that nothing gets written.
  journal.TargetTaken(a, 0, u"Report - Editor");
  EXPECT_FALSE(store.bytes.has_value());
}

TEST_F(CaptionJournalTest, FailingStoreIsReportedOncePerStreak) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  const WindowHandle b = desktop.AddWindow(u"Notes");
  // The memory store refuses to clear under this flag as well, so both the release and the taking
  // of a window fail.
  store.failWrites = true;
  for (WindowHandle w : {a, b, a, b}) {
    desktop.SetForeground(w);
    Ticks(2);
  }
  EXPECT_EQ(failures.size(), 1u);
  // Refused calls are counted too, so this shows that the journal keeps trying after its one
  // report.
  EXPECT_GE(store.writes + store.clears, 4);
  store.failWrites = false;
  // One successful write ends the streak, which makes the next failure worth a second report.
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

}  // namespace
}  // namespace stampix
