/*
 * Checks how captions left stamped by a killed run are put right from the stored record. The
 * fixture builds windows that already show a stamp together with the record entries describing
 * them, serializes the record into a memory store and runs the recovery over the simulated
 * desktop. A window is written only if its identity still matches and it still shows a stamp made
 * from its recorded own caption; the report counts what became of the windows. Further tests cover
 * a store that fails or holds junk, and titles put back through a native binding.
 */
#include "core/recovery/caption_recovery.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/recovery/caption_record.h"
#include "platform/sim/fixed_surroundings.h"
#include "platform/sim/simulated_desktop.h"
#include "tests/core/recovery/memory_record_store.h"

namespace stampix {
namespace {

// The template and rule turn "Report - Editor" at 21:05:07 into "Report - 21:05:07": the rule
// drops the ending and the time follows. The shown captions in these tests are written by hand to
// that pattern.
const StampInputs kInputs{u"$c - $tt", {u" - Editor"}, false, u"/home/u"};

class CaptionRecoveryTest : public ::testing::Test {
 protected:
  // A window left stamped by a killed run, and the record that run kept.
  WindowHandle LeaveStamped(std::u16string own, std::u16string shown) {
    // The window is created with the stamp already in its caption instead of being written to, so
    // the desktop's write counters start at zero and count the recovery's writes alone.
    const WindowHandle window = desktop.AddWindow(shown);
    // The identity is read now, so a window that later reuses the handle will not match. The empty
    // native title means that the own caption is what gets written back.
    record.windows.push_back({window, desktop.WindowIdentity(window), std::move(own), ""});
    return window;
  }
  RecoveryReport Recover() {
    // Goes through the serialized form, so each test that uses this also covers writing and
    // parsing the record.
    store.bytes = SerializeCaptionRecord(record);
    return RecoverCaptions(desktop, store, EnglishLocaleTexts());
  }

  SimulatedDesktop desktop;
  MemoryRecordStore store;
  CaptionRecord record{.inputs = kInputs, .windows = {}};
};

TEST_F(CaptionRecoveryTest, GivesStampedWindowsTheirOwnCaptionsBack) {
  const WindowHandle a = LeaveStamped(u"Report - Editor", u"Report - 21:05:07");
  const WindowHandle b = LeaveStamped(u"Notes", u"Notes - 00:00:59");
  const RecoveryReport report = Recover();
  EXPECT_EQ(report.outcome, RecoveryReport::Outcome::kRecovered);
  EXPECT_EQ(report.restored, 2);
  EXPECT_EQ(desktop.Caption(a), u"Report - Editor");
  EXPECT_EQ(desktop.Caption(b), u"Notes");
  EXPECT_FALSE(store.bytes.has_value());
}

TEST_F(CaptionRecoveryTest, LeavesAloneWhatIsNoLongerOurStamp) {
  const WindowHandle retitled = LeaveStamped(u"Report", u"Summary - Editor");
  // The window shows its own caption already. That is no stamp, so it counts as changed and is not
  // written, though the result would look the same.
  const WindowHandle unstamped = LeaveStamped(u"Report", u"Report");
  const WindowHandle closed = LeaveStamped(u"Gone", u"Gone - 10:00:00");
  // Same handle and the very caption that was recorded, but another identity: the entry counts as
  // gone, and the newcomer keeps its caption.
  desktop.CloseWindow(closed);
  // The handle now names a new window that happens to show a stamp shape.
  desktop.AddWindowAt(closed, u"Gone - 10:00:00");
  const RecoveryReport report = Recover();
  EXPECT_EQ(report.restored, 0);
  // The retitled and the unstamped window; the closed one is counted apart as gone.
  EXPECT_EQ(report.changed, 2);
  EXPECT_EQ(report.gone, 1);
  EXPECT_EQ(desktop.Caption(retitled), u"Summary - Editor");
  EXPECT_EQ(desktop.Caption(unstamped), u"Report");
  EXPECT_EQ(desktop.Caption(closed), u"Gone - 10:00:00");
  EXPECT_EQ(desktop.Total().writes, 0);
  EXPECT_FALSE(store.bytes.has_value());
}

// A window may keep a stamp for later (a terminal's title stack) and hand
// it back after the recovery: the record read stays for the tracker.
TEST_F(CaptionRecoveryTest, HandsBackTheRecordItRead) {
  LeaveStamped(u"Report - Editor", u"Report - 21:05:07");
  LeaveStamped(u"Retitled", u"Other");
  const RecoveryReport report = Recover();
  ASSERT_TRUE(report.record.has_value());
  // The whole record comes back, including the entry of the retitled window that was not restored.
  EXPECT_EQ(*report.record, record);
  store.bytes = "junk";
  EXPECT_FALSE(RecoverCaptions(desktop, store, EnglishLocaleTexts()).record.has_value());
}

TEST_F(CaptionRecoveryTest, RefusedWriteIsCounted) {
  const WindowHandle a = LeaveStamped(u"Report", u"Report - 21:05:07");
  desktop.SetRefusesWrites(a, true);
  const RecoveryReport report = Recover();
  // A refusal is neither restored nor changed, so the report can tell it from a window that was
  // left alone on purpose.
  EXPECT_EQ(report.writeFailed, 1);
  EXPECT_EQ(report.restored, 0);
  EXPECT_EQ(desktop.Caption(a), u"Report - 21:05:07");
}

TEST_F(CaptionRecoveryTest, StoreStatesAreHandled) {
  // Shows a stamp shape in every case, so a recovery that guessed from the caption without a
  // usable record would be caught at the end of the loop.
  const WindowHandle a = desktop.AddWindow(u"Report - 21:05:07");
  struct Case {
    const char* name;
    std::optional<std::string> bytes;
    bool failReads;
    bool failClear;
    RecoveryReport::Outcome outcome;
    bool kept;
    bool cleared;
  };
  // Junk is removed, as it can never be used, but a store that failed to read keeps its bytes:
  // they may be a good record. An empty store counts as cleared.
  const Case cases[] = {
      {"nothing recorded", std::nullopt, false, false, RecoveryReport::Outcome::kNothingRecorded,
       false, true},
      {"unreadable store", std::string("x"), true, false, RecoveryReport::Outcome::kUnreadable,
       true, false},
      {"junk", std::string("junk"), false, false, RecoveryReport::Outcome::kJunk, false, true},
      {"junk that cannot be removed", std::string("junk"), false, true,
       RecoveryReport::Outcome::kJunk, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRecordStore broken;
    broken.bytes = c.bytes;
    broken.failReads = c.failReads;
    // The store has one switch for refused writes, and it makes clearing fail as well.
    broken.failWrites = c.failClear;
    const RecoveryReport report = RecoverCaptions(desktop, broken, EnglishLocaleTexts());
    EXPECT_EQ(report.outcome, c.outcome);
    EXPECT_EQ(report.cleared, c.cleared);
    EXPECT_EQ(broken.bytes.has_value(), c.kept);
    EXPECT_EQ(desktop.Caption(a), u"Report - 21:05:07");
  }
}

// Records what it is asked to put back; refuses when told to.
class RecordingNativeTitles final : public NativeTitles {
 public:
  std::string OwnTitleRecord(WindowHandle window) override {
    return "native " + std::to_string(window);
  }
  bool RestoreTitleRecord(WindowHandle window, std::string_view native) override {
    // Logged before the answer is given, so refused attempts are counted too.
    restored.emplace_back(window, std::string(native));
    return !refuse;
  }
  std::vector<std::pair<WindowHandle, std::string>> restored;
  bool refuse = false;
};

TEST_F(CaptionRecoveryTest, NativeTitleIsPutBackWhereRecorded) {
  const WindowHandle native = LeaveStamped(u"Report", u"Report - 21:05:07");
  // The length is passed because the literal contains a NUL: without it the string would end after
  // "raw", 3 bytes instead of 9, and would not show that the record keeps such bytes. back() is
  // the window just added, so this has to come before the next LeaveStamped.
  record.windows.back().nativeTitle = std::string("raw\0bytes", 9);
  const WindowHandle plain = LeaveStamped(u"Notes", u"Notes - 21:05:07");
  const WindowHandle changed = LeaveStamped(u"Old", u"Renamed");
  // This window no longer shows our stamp, so its native title must not be used either; the single
  // entry in titles.restored proves it.
  record.windows.back().nativeTitle = "never used";
  RecordingNativeTitles titles;
  store.bytes = SerializeCaptionRecord(record);
  const RecoveryReport report = RecoverCaptions(desktop, store, EnglishLocaleTexts(), &titles);
  EXPECT_EQ(report.restored, 2);
  EXPECT_EQ(report.changed, 1);
  ASSERT_EQ(titles.restored.size(), 1u);
  EXPECT_EQ(titles.restored[0], std::make_pair(native, std::string("raw\0bytes", 9)));
  // The binding wrote the native title; the caption written is not ours.
  EXPECT_EQ(desktop.Caption(native), u"Report - 21:05:07");
  EXPECT_EQ(desktop.Caption(plain), u"Notes");
  EXPECT_EQ(desktop.Caption(changed), u"Renamed");

  titles.refuse = true;
  titles.restored.clear();
  // Keeps only the window with the native title. It still shows its stamp, since the fake only
  // logs, so the second recovery tries it again.
  record.windows = {record.windows[0]};
  store.bytes = SerializeCaptionRecord(record);
  EXPECT_EQ(RecoverCaptions(desktop, store, EnglishLocaleTexts(), &titles).writeFailed, 1);
  // One attempt was made and refused.
  EXPECT_EQ(titles.restored.size(), 1u);
}

}  // namespace
}  // namespace stampix
