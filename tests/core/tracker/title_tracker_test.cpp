/*
 * Drives TitleTracker tick by tick against a simulated desktop and checks both the captions that
 * windows end up with and the writes spent on them. The usual path is that a first tick takes the
 * foreground window and reads its caption, a second writes the stamp, and a focus change or
 * ReleaseTarget puts the own caption back. The fixture's time string feeds fixString, so assigning
 * it stands for a new second. Tests that loop over whole scenarios build a new desktop and tracker
 * each round, which keeps counters and remembered captions apart, but they still share the
 * fixture's time.
 */
#include "core/tracker/title_tracker.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/core/tracker/tracker_fixture.h"

namespace stampix {
namespace {

TEST_F(TrackerTest, FirstTickRemembersSecondStamps) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  desktop.SetForeground(a);

  // The tick that takes a window only reads it: neither the composer nor a write runs, which is
  // why both counts stay 0.
  Tick();
  EXPECT_EQ(tracker.hWndTarget(), a);
  EXPECT_EQ(tracker.OldCaption(), u"Report - Editor");
  EXPECT_EQ(Writes(), 0);
  EXPECT_EQ(compositions, 0);

  // The target is unchanged now, so this tick composes and writes. The slots show the state the
  // tick started from: the caption it read is still the bare one, while NewCaption already holds
  // the result.
  time = u"21:05:07";
  Tick();
  EXPECT_EQ(desktop.Caption(a), u"Report - Editor - 21:05:07");
  EXPECT_EQ(tracker.NewCaption(), u"Report - Editor - 21:05:07");
  EXPECT_EQ(tracker.Slot(CaptionSlot::kBase), u"Report - Editor");
  EXPECT_EQ(tracker.Slot(CaptionSlot::kObserved), u"Report - Editor");
  EXPECT_EQ(tracker.Slot(CaptionSlot::kComposed), u"");  // NewCaption as the tick found it
  EXPECT_EQ(Writes(), 1);

  // Within the same second the window is found showing the stamp. The observed text then equals
  // the composed one, and the base must stay the bare caption, or the next stamp would be appended
  // to this one.
  Tick();
  EXPECT_EQ(tracker.Slot(CaptionSlot::kBase), u"Report - Editor");
  EXPECT_EQ(tracker.Slot(CaptionSlot::kObserved), u"Report - Editor - 21:05:07");
  EXPECT_EQ(tracker.Slot(CaptionSlot::kComposed), u"Report - Editor - 21:05:07");
  EXPECT_EQ(tracker.OldCaption(), u"Report - Editor");
}

TEST_F(TrackerTest, WritesOncePerSecondAndNeverWithinIt) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  StampWindow(a);
  // StampWindow has already written 21:05:06, so the list starts one second later; otherwise the
  // first round would count no write.
  const std::u16string seconds[] = {u"21:05:07", u"21:05:08", u"21:05:09"};
  for (const std::u16string& second : seconds) {
    time = second;
    // Counted anew for each second: of the four ticks that follow, the first finds a different
    // composition and writes, and the other three find their own stamp in place.
    const int before = desktop.CountersOf(a).writes;
    for (int tick = 0; tick < 4; ++tick) {
      Tick();
    }
    EXPECT_EQ(desktop.CountersOf(a).writes - before, 1);
    EXPECT_EQ(desktop.Caption(a), u"Report - Editor - " + second);
  }
  EXPECT_EQ(tracker.OldCaption(), u"Report - Editor");
}

TEST_F(TrackerTest, FocusChangeRestoresPreviousTargetBeforeReadingTheNewOne) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  const WindowHandle b = desktop.AddWindow(u"Notes");
  StampWindow(a);
  // The hook runs whenever a window's length is queried, so it records what the old target shows
  // at the moment the new one is read. A restore made after that read would leave the stamped text
  // here.
  std::vector<std::u16string> captionOfAWhenBWasRead;
  desktop.SetAfterLengthQuery([&](WindowHandle window) {
    if (window == b) captionOfAWhenBWasRead.push_back(desktop.Caption(a));
  });

  desktop.SetForeground(b);
  Tick();
  // One entry means the new window's length was queried once in this tick. It is an ASSERT because
  // the next line indexes the vector.
  ASSERT_EQ(captionOfAWhenBWasRead.size(), 1u);
  EXPECT_EQ(captionOfAWhenBWasRead[0], u"Report - Editor");
  EXPECT_EQ(desktop.CountersOf(b).writes, 0);
  EXPECT_EQ(tracker.OldCaption(), u"Notes");

  Tick();
  EXPECT_EQ(desktop.Caption(b), u"Notes - 21:05:06");
}

TEST_F(TrackerTest, OwnRenameOfStampedWindowBecomesItsCaption) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  const WindowHandle b = desktop.AddWindow(u"Notes");
  StampWindow(a);

  // The window now shows something other than the last stamp, so the tick takes that text as the
  // new base and stamps it at once, without a tick that only reads.
  desktop.SetCaption(a, u"Summary - Editor");
  time = u"21:05:08";
  Tick();
  EXPECT_EQ(desktop.Caption(a), u"Summary - Editor - 21:05:08");
  EXPECT_EQ(tracker.OldCaption(), u"Summary - Editor");

  // The restore must use the renamed base; writing back the caption first remembered would undo
  // the program's own rename.
  desktop.SetForeground(b);
  Tick();
  EXPECT_EQ(desktop.Caption(a), u"Summary - Editor");
}

TEST_F(TrackerTest, NothingIsWrittenWhileNoWindowIsInTheForeground) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  StampWindow(a);
  desktop.SetForeground(0);
  Tick();
  ASSERT_EQ(desktop.Caption(a), u"Report - Editor");
  // Both counts are taken after the tick that lost the foreground, because that tick still makes
  // one write, the restore.
  const int writes = Writes();
  const int composed = compositions;

  for (int tick = 0; tick < 5; ++tick) {
    // Gives 21:05:10 to 21:05:14. A different time on each tick means that a composition would
    // differ from the last stamp, so an unwanted write could not hide behind the check for an
    // unchanged text. The single digit limits the loop to ten ticks.
    time = u"21:05:1" + std::u16string(1, static_cast<char16_t>(u'0' + tick));
    Tick();
  }
  EXPECT_EQ(Writes(), writes);
  EXPECT_EQ(compositions, composed);
  EXPECT_EQ(tracker.hWndTarget(), 0u);
}

TEST_F(TrackerTest, WindowWithEmptyCaptionIsNeverWritten) {
  const WindowHandle blank = desktop.AddWindow(u"");
  const WindowHandle b = desktop.AddWindow(u"Notes");
  desktop.SetForeground(blank);
  // More than the two ticks a window normally needs, so that both the taking and the stamping step
  // meet the empty caption. The composer is not even asked.
  for (int tick = 0; tick < 5; ++tick) Tick();
  desktop.SetForeground(b);
  Tick();
  EXPECT_EQ(desktop.CountersOf(blank).writes, 0);
  EXPECT_EQ(compositions, 0);
}

// A blank title bar would name no window: such a composition is never
// written, and the window keeps showing its own caption.
TEST_F(TrackerTest, BlankCompositionIsNeverWritten) {
  struct Case {
    const char* name;
    std::u16string composed;
  };
  const Case cases[] = {
      {"empty", u""},
      {"spaces", u"   "},
      {"tabs, line breaks and wide spaces", u"\t \r\n\u00A0\u2003\u3000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedDesktop desk;
    TitleTracker tracker2(desk);
    // Holds c by reference and ignores the base caption, so it may be used only within this round
    // of the loop.
    const TitleTracker::FixStringFn compose = [&](const std::u16string&) { return c.composed; };
    const WindowHandle a = desk.AddWindow(u"Report - Editor");
    const WindowHandle b = desk.AddWindow(u"Notes");
    desk.SetForeground(a);
    for (int tick = 0; tick < 4; ++tick) tracker2.Tick(compose);
    EXPECT_EQ(desk.Caption(a), u"Report - Editor");
    EXPECT_EQ(desk.CountersOf(a).writes, 0);
    EXPECT_EQ(tracker2.OldCaption(), u"Report - Editor");

    // Leaving the window must not write either: no stamp went in, so there is nothing to take
    // back.
    desk.SetForeground(b);
    tracker2.Tick(compose);
    EXPECT_EQ(desk.Caption(a), u"Report - Editor");
    EXPECT_EQ(desk.CountersOf(a).writes, 0);
  }
}

// Text around the blanks is a caption like any other.
TEST_F(TrackerTest, CompositionWithTextAmongSpacesIsWritten) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  const TitleTracker::FixStringFn compose = [](const std::u16string&) { return u"  x  "; };
  desktop.SetForeground(a);
  // Ticks directly, since the fixture's Tick would pass fixString. The first call takes the window
  // and the second writes, with the outer spaces kept rather than trimmed.
  tracker.Tick(compose);
  tracker.Tick(compose);
  EXPECT_EQ(desktop.Caption(a), u"  x  ");
}

TEST_F(TrackerTest, ReleaseWithoutTargetChangesNothing) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  StampWindow(a);
  tracker.ReleaseTarget();
  const int writes = Writes();
  // Filled in the order base, observed, composed. The loop below casts 0, 1 and 2 to CaptionSlot,
  // so this order has to match the enum's values.
  const std::u16string slots[] = {tracker.Slot(CaptionSlot::kBase),
                                  tracker.Slot(CaptionSlot::kObserved),
                                  tracker.Slot(CaptionSlot::kComposed)};
  const std::u16string oldCaption = tracker.OldCaption();
  const std::u16string newCaption = tracker.NewCaption();

  tracker.ReleaseTarget();
  EXPECT_EQ(Writes(), writes);
  EXPECT_EQ(tracker.hWndTarget(), 0u);
  EXPECT_EQ(tracker.OldCaption(), oldCaption);
  EXPECT_EQ(tracker.NewCaption(), newCaption);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tracker.Slot(static_cast<CaptionSlot>(i)), slots[i]);
}

TEST_F(TrackerTest, ReleasedTargetIsTakenAnewThenStampedAgain) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  StampWindow(a);
  const std::u16string stamped = tracker.NewCaption();

  tracker.ReleaseTarget();
  EXPECT_EQ(desktop.Caption(a), u"Report - Editor");
  EXPECT_EQ(tracker.hWndTarget(), 0u);
  EXPECT_EQ(tracker.OldCaption(), u"Report - Editor");
  // Releasing clears the target but leaves the last stamp in NewCaption. A later tick therefore
  // cannot treat NewCaption as belonging to the window it has just taken.
  EXPECT_EQ(tracker.NewCaption(), stamped);

  // The foreground has not moved, yet the window counts as new after a release: the first tick
  // reads without writing, even though the second has changed, and the next one stamps.
  const int writes = Writes();
  time = u"21:05:07";
  Tick();
  EXPECT_EQ(tracker.hWndTarget(), a);
  EXPECT_EQ(Writes(), writes);
  Tick();
  EXPECT_EQ(desktop.Caption(a), u"Report - Editor - 21:05:07");
}

TEST_F(TrackerTest, CaptionTooLongToReadIsNeverStampedNorWiped) {
  struct Case {
    std::int32_t length;
    bool stamped;
  };
  // The limit lies between 32766 and 32767. In the first case the stamp adds 11 characters, giving
  // 32777, so the tracker must also cope with a stamp of its own that is too long to be read back.
  const Case cases[] = {{32766, true}, {32767, false}, {40000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    SimulatedDesktop desk;
    TitleTracker tracker2(desk);
    const std::u16string own(static_cast<std::size_t>(c.length), u'x');
    const WindowHandle big = desk.AddWindow(own);
    const WindowHandle other = desk.AddWindow(u"Notes");
    desk.SetForeground(big);
    for (int tick = 0; tick < 3; ++tick) tracker2.Tick(fixString);
    EXPECT_EQ(desk.Caption(big) == own + u" - 21:05:06", c.stamped);
    EXPECT_EQ(desk.CountersOf(big).writes > 0, c.stamped);

    desk.SetForeground(other);
    tracker2.Tick(fixString);
    // In the first case this needs a restore of a window whose stamped text cannot be read. In the
    // others the caption has to survive untouched, although it reads as empty.
    EXPECT_EQ(desk.Caption(big), own);
  }
}

TEST_F(TrackerTest, RefusedWriteIsRetriedEveryTickAndOwnCaptionKept) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  StampWindow(a);
  // The window already carries a stamp when it starts to refuse. That differs from a window that
  // refuses its first stamp, which is tried once per visit to the front.
  desktop.SetRefusesWrites(a, true);
  time = u"21:05:07";
  const int before = desktop.CountersOf(a).writes;
  for (int tick = 0; tick < 4; ++tick) Tick();
  // Refused attempts are counted as writes too, so four ticks make four although the caption does
  // not change.
  EXPECT_EQ(desktop.CountersOf(a).writes - before, 4);
  EXPECT_EQ(desktop.Caption(a), u"Report - Editor - 21:05:06");
  // The stamp the window still shows is not taken for its own caption.
  EXPECT_EQ(tracker.OldCaption(), u"Report - Editor");

  desktop.SetRefusesWrites(a, false);
  Tick();
  EXPECT_EQ(desktop.Caption(a), u"Report - Editor - 21:05:07");
}

TEST_F(TrackerTest, WindowThatCutsItsCaptionIsWrittenEveryTick) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  const WindowHandle b = desktop.AddWindow(u"Notes");
  // "Report - Editor" is 15 characters and " - " brings it to 18, so the cut drops exactly the
  // time. The own caption fits within 18 and can be restored whole.
  desktop.SetTransform(a, [](const std::u16string& text) { return text.substr(0, 18); });
  StampWindow(a);
  EXPECT_EQ(desktop.Caption(a), u"Report - Editor - ");
  // NewCaption holds what the window showed after the write, not the 26 characters composed. This
  // is how the cut text is recognised as ours and kept out of OldCaption.
  EXPECT_EQ(tracker.NewCaption(), u"Report - Editor - ");

  const int before = desktop.CountersOf(a).writes;
  for (int tick = 0; tick < 3; ++tick) Tick();
  // The shown 18 characters never equal the full composition, so each tick writes again even
  // within one second.
  EXPECT_EQ(desktop.CountersOf(a).writes - before, 3);
  EXPECT_EQ(tracker.OldCaption(), u"Report - Editor");

  desktop.SetForeground(b);
  Tick();
  EXPECT_EQ(desktop.Caption(a), u"Report - Editor");
}

TEST_F(TrackerTest, NonLatinCaptionsRoundTripExactly) {
  // The emoji takes two UTF-16 units, so this caption has 13 characters but 14 units; lengths
  // counted in characters would cut it.
  const std::u16string own = u"報告書 — Ωmega 🙂";
  const WindowHandle a = desktop.AddWindow(own);
  const WindowHandle b = desktop.AddWindow(u"Notes");
  // Without digits or colons the stamp can be recognised only by comparing the whole text, not by
  // the look of a time.
  time = u"二一時〇五分";
  StampWindow(a);
  EXPECT_EQ(desktop.Caption(a), own + u" - 二一時〇五分");
  EXPECT_EQ(tracker.NewCaption(), own + u" - 二一時〇五分");

  Tick();  // recognises its own stamp: nothing written
  EXPECT_EQ(desktop.CountersOf(a).writes, 1);

  desktop.SetForeground(b);
  Tick();
  EXPECT_EQ(desktop.Caption(a), own);
}

TEST_F(TrackerTest, CaptionGrowingBetweenLengthAndReadIsCutToTheLength) {
  const WindowHandle a = desktop.AddWindow(u"Report");
  // Changes the caption after its length was reported as 6 and before the text is read, so the
  // read yields the first six characters of the longer caption.
  desktop.SetAfterLengthQuery([&](WindowHandle window) {
    if (window == a) desktop.SetCaption(a, u"Report - Editor");
  });
  desktop.SetForeground(a);
  Tick();
  EXPECT_EQ(tracker.OldCaption(), u"Report");
}

TEST_F(TrackerTest, RestoreIntoClosedTargetChangesNoWindow) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  const WindowHandle b = desktop.AddWindow(u"Notes");
  StampWindow(a);
  desktop.CloseWindow(a);
  desktop.SetForeground(b);
  // The stamped window is already gone here. The coming tick only takes the new window, so a
  // single extra write would mean the restore had gone somewhere.
  const int writes = Writes();

  Tick();
  EXPECT_EQ(Writes(), writes);
  EXPECT_EQ(desktop.Caption(b), u"Notes");
  EXPECT_EQ(tracker.hWndTarget(), b);
}

// A closed target's handle now names a stranger's window, which keeps its
// caption: its identity differs, and without identities it does not show our
// stamp.
TEST_F(TrackerTest, ReusedHandleKeepsTheStrangersCaption) {
  for (const bool identities : {true, false}) {
    SCOPED_TRACE(identities);
    SimulatedDesktop desk;
    desk.SetReportsIdentities(identities);
    TitleTracker tracker2(desk);
    const WindowHandle a = desk.AddWindow(u"Report - Editor");
    const WindowHandle b = desk.AddWindow(u"Notes");
    desk.SetForeground(a);
    tracker2.Tick(fixString);
    tracker2.Tick(fixString);
    desk.CloseWindow(a);
    desk.AddWindowAt(a, u"Stranger");

    desk.SetForeground(b);
    tracker2.Tick(fixString);
    EXPECT_EQ(desk.Caption(a), u"Stranger");
  }
}

// Between the tick that takes a window and the first stamping tick its
// program sets a caption that the old comparison with NewCaption (which
// still holds the previous target's stamp, or nothing) would not notice.
TEST_F(TrackerTest, CaptionSetBeforeTheFirstStampIsTheOwnCaption) {
  const std::u16string tooLong(TitleTracker::kUnreadableCaptionLength, u'x');
  struct Case {
    const char* name;
    std::u16string setBeforeFirstStamp;
    bool stamped;
  };
  const Case cases[] = {
      {"too long to read", tooLong, false},
      {"emptied", u"", false},
      {"the previous target's stamp", u"Notes - 21:05:06", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedDesktop desk;
    TitleTracker tracker2(desk);
    const WindowHandle a = desk.AddWindow(u"Report - Editor");
    const WindowHandle b = desk.AddWindow(u"Notes");
    // Two ticks stamp this window first, so that NewCaption holds "Notes - 21:05:06" when the
    // other one is taken.
    desk.SetForeground(b);
    tracker2.Tick(fixString);
    tracker2.Tick(fixString);
    desk.SetForeground(a);
    tracker2.Tick(fixString);
    desk.SetCaption(a, c.setBeforeFirstStamp);

    tracker2.Tick(fixString);
    // In the last case the text is a stamp, but of another window, so it counts as this window's
    // own caption and gets a second time: "Notes - 21:05:06 - 21:05:06".
    EXPECT_EQ(desk.CountersOf(a).writes, c.stamped ? 1 : 0);
    // Text that is too long reads as empty, so the first two cases both leave OldCaption empty in
    // place of the caption read a tick earlier.
    EXPECT_EQ(tracker2.OldCaption(), c.stamped ? c.setBeforeFirstStamp : std::u16string());
    desk.SetForeground(b);
    tracker2.Tick(fixString);
    EXPECT_EQ(desk.Caption(a), c.setBeforeFirstStamp);
  }
}

// A target that refused our stamps closes and its handle comes back as a new
// window with the same caption, which the tracker then stamps: that window
// gets its caption back like any other.
TEST_F(TrackerTest, NewWindowBehindAHandleThatRefusedStampsIsRestored) {
  const WindowHandle a = desktop.AddWindow(u"Editor");
  const WindowHandle b = desktop.AddWindow(u"Notes");
  desktop.SetRefusesWrites(a, true);
  StampWindow(a);
  Tick();
  ASSERT_EQ(desktop.Caption(a), u"Editor");
  desktop.CloseWindow(a);
  desktop.AddWindowAt(a, u"Editor");
  // No tick runs between the close and this call, so the tracker sees the same handle in front
  // throughout and has to notice the replacement by other means.
  desktop.SetForeground(a);

  // One tick is enough: a new window behind the unchanged handle is taken and stamped together,
  // unlike after a focus change.
  Tick();
  EXPECT_EQ(desktop.Caption(a), u"Editor - 21:05:06");
  desktop.SetForeground(b);
  Tick();
  EXPECT_EQ(desktop.Caption(a), u"Editor");
}

// Every caption too long to read reads as empty, like an empty stamp; what
// the window holds is ours only if its length is that of our last write.
TEST_F(TrackerTest, UnreadableCaptionIsNotMistakenForOurStamp) {
  // The two lengths differ on purpose, by 5 and 9 over the limit. Both texts read as empty, so
  // with equal lengths the program's caption would pass for our stamp and be overwritten on
  // restore.
  const std::u16string longOwn(TitleTracker::kUnreadableCaptionLength + 5, u'o');
  const std::u16string longStamp(TitleTracker::kUnreadableCaptionLength + 9, u's');
  struct Case {
    const char* name;
    std::u16string stamp;  // what the composer gives
    std::u16string shown;  // what the window shows once stamped
  };
  // An empty stamp is never written: the window keeps its own caption.
  const Case cases[] = {{"empty stamp", u"", u"Report - Editor"},
                        {"stamp too long to read", longStamp, longStamp}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedDesktop desk;
    TitleTracker tracker2(desk);
    const TitleTracker::FixStringFn compose = [&](const std::u16string&) { return c.stamp; };
    const WindowHandle a = desk.AddWindow(u"Report - Editor");
    const WindowHandle b = desk.AddWindow(u"Notes");
    desk.SetForeground(a);
    tracker2.Tick(compose);
    tracker2.Tick(compose);
    ASSERT_EQ(desk.Caption(a), c.shown);
    // The window has settled before writes are counted, so that the check below covers only what
    // follows the program's own change.
    tracker2.Tick(compose);
    const int writes = desk.CountersOf(a).writes;

    desk.SetCaption(a, longOwn);
    tracker2.Tick(compose);
    EXPECT_EQ(desk.CountersOf(a).writes, writes);
    desk.SetForeground(b);
    tracker2.Tick(compose);
    EXPECT_EQ(desk.Caption(a), longOwn);
  }
}

// The program retitles its stamped window and focus moves before the next
// tick: the restore must not put the stale caption back over the new one.
TEST_F(TrackerTest, CaptionSetBetweenLastTickAndRestoreIsKept) {
  const WindowHandle a = desktop.AddWindow(u"Report - Editor");
  const WindowHandle b = desktop.AddWindow(u"Notes");
  StampWindow(a);
  desktop.SetCaption(a, u"Summary - Editor");

  desktop.SetForeground(b);
  Tick();
  EXPECT_EQ(desktop.Caption(a), u"Summary - Editor");
  // The one write is the stamp itself; the restore found a foreign caption and left it alone.
  EXPECT_EQ(desktop.CountersOf(a).writes, 1);

  // Runs the same race through ReleaseTarget, which also has to move OldCaption to the caption it
  // found.
  StampWindow(a);
  desktop.SetCaption(a, u"Draft - Editor");
  tracker.ReleaseTarget();
  EXPECT_EQ(desktop.Caption(a), u"Draft - Editor");
  EXPECT_EQ(tracker.OldCaption(), u"Draft - Editor");
}

// Also when the stranger happens to carry the closed target's own caption.
TEST_F(TrackerTest, StrangerBehindReusedForegroundHandleGetsItsOwnCaptionBack) {
  for (const std::u16string stranger : {u"Stranger", u"Report - Editor"}) {
    // Copies each UTF-16 unit into a char, which is correct only while these captions are plain
    // ASCII.
    SCOPED_TRACE(std::string(stranger.begin(), stranger.end()));
    SimulatedDesktop desk;
    TitleTracker tracker2(desk);
    const WindowHandle a = desk.AddWindow(u"Report - Editor");
    const WindowHandle b = desk.AddWindow(u"Notes");
    desk.SetForeground(a);
    tracker2.Tick(fixString);
    tracker2.Tick(fixString);
    desk.CloseWindow(a);
    desk.AddWindowAt(a, stranger);
    desk.SetForeground(a);

    tracker2.Tick(fixString);
    EXPECT_EQ(tracker2.OldCaption(), stranger);
    EXPECT_EQ(desk.Caption(a), stranger + u" - 21:05:06");

    desk.SetForeground(b);
    tracker2.Tick(fixString);
    EXPECT_EQ(desk.Caption(a), stranger);
  }
}

// Calls into the window system per tick; a write is followed by one read-back.
TEST_F(TrackerTest, TickMakesFewWindowCalls) {
  struct Case {
    const char* name;
    bool newSecond;
    bool focusMoves;
    int lengthQueries;
    int textReads;
    int writes;
  };
  // The counts add up from single steps. A steady tick reads once; stamping adds a write and its
  // read-back, making 2; a focus change checks the old window, writes, reads back and then reads
  // the new window, making 3 reads and 1 write.
  const Case cases[] = {
      {"steady", false, false, 1, 1, 0},
      {"stamping", true, false, 2, 2, 1},
      // The restore first checks that the window still shows our stamp.
      {"focus change", false, true, 3, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedDesktop desk;
    TitleTracker tracker2(desk);
    const WindowHandle a = desk.AddWindow(u"Report - Editor");
    const WindowHandle b = desk.AddWindow(u"Notes");
    desk.SetForeground(a);
    // Set again each round because the time belongs to the fixture and the stamping case leaves it
    // one second ahead.
    time = u"21:05:06";
    for (int tick = 0; tick < 3; ++tick) tracker2.Tick(fixString);
    if (c.newSecond) time = u"21:05:07";
    if (c.focusMoves) desk.SetForeground(b);
    // Drops the calls made while setting up, so the numbers below belong to exactly one tick.
    desk.ResetCounters();

    tracker2.Tick(fixString);
    EXPECT_EQ(desk.ForegroundQueries(), 1);
    EXPECT_EQ(desk.Total().lengthQueries, c.lengthQueries);
    EXPECT_EQ(desk.Total().textReads, c.textReads);
    EXPECT_EQ(desk.Total().writes, c.writes);
  }
}

TEST_F(TrackerTest, SlotValueOutsideTheThreeSlotsThrows) {
  // The nearest values on either side of the valid range 0 to 2.
  for (int index : {-1, 3}) {
    SCOPED_TRACE(index);
    EXPECT_THROW(static_cast<void>(tracker.Slot(static_cast<CaptionSlot>(index))),
                 std::out_of_range);
  }
}

}  // namespace
}  // namespace stampix
