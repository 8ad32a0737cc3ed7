#include "core/tracker/stamp_memory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/core/tracker/tracker_fixture.h"

namespace stampix {
namespace {

// Stands in for the caption record of a run that was killed.
class FakeEarlierStamps final : public EarlierStamps {
 public:
  std::optional<std::u16string> OwnCaptionBehind(WindowHandle window, std::uint64_t identity,
                                                 std::u16string_view caption) const override {
    if (window == window_ && identity == identity_ && caption == stamp_) return own_;
    return std::nullopt;
  }
  WindowHandle window_ = 0;
  std::uint64_t identity_ = 0;
  std::u16string stamp_;
  std::u16string own_;
};

// A terminal's title stack: the shell's title is saved while stamped, a
// program renames the window, and on its exit the saved title comes back.
TEST_F(TrackerTest, StampHandedBackIsTakenAsTheCaptionItReplaced) {
  struct Case {
    const char* name;
    // The time of the stamp put back: the latest, an older one, or one of a
    // killed earlier run ("" for an unrelated rename).
    std::u16string putBack;
    std::u16string ownAfter;
  };
  const Case cases[] = {
      {"latest stamp over its own caption", u"bash - 21:05:07", u"bash"},
      {"older stamp of this run", u"bash - 21:05:06", u"bash"},
      {"stamp of the earlier run", u"bash - 20:00:00", u"bash"},
      {"unrelated rename", u"bash - my notes", u"bash - my notes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedDesktop desk;
    TitleTracker tracker2(desk, [this] { return now; });
    FakeEarlierStamps earlier;
    tracker2.SetEarlierStamps(&earlier);
    const WindowHandle term = desk.AddWindow(u"bash");
    const WindowHandle other = desk.AddWindow(u"Notes");
    earlier.window_ = term;
    earlier.identity_ = desk.WindowIdentity(term);
    earlier.stamp_ = u"bash - 20:00:00";
    earlier.own_ = u"bash";
    const auto tick = [&](const char16_t* at) {
      time = at;
      Advance(std::chrono::milliseconds(1000));
      tracker2.Tick(fixString);
    };
    desk.SetForeground(term);
    tick(u"21:05:06");
    tick(u"21:05:06");
    ASSERT_EQ(desk.Caption(term), u"bash - 21:05:06");
    tick(u"21:05:07");
    desk.SetCaption(term, u"vim notes.txt");
    tick(u"21:05:08");
    ASSERT_EQ(desk.Caption(term), u"vim notes.txt - 21:05:08");
    desk.SetCaption(term, c.putBack);
    tick(u"21:05:09");
    EXPECT_EQ(tracker2.OldCaption(), c.ownAfter);
    EXPECT_EQ(desk.Caption(term), c.ownAfter + u" - 21:05:09");

    desk.SetForeground(other);
    tick(u"21:05:10");
    EXPECT_EQ(desk.Caption(term), c.ownAfter);
  }
}

// Put back while the window was in the back, or just before focus moved.
TEST_F(TrackerTest, StampHandedBackOutOfTurnIsMendedToo) {
  const WindowHandle term = desktop.AddWindow(u"bash");
  const WindowHandle other = desktop.AddWindow(u"Notes");
  StampWindow(term);
  desktop.SetCaption(term, u"vim");
  Advance(std::chrono::milliseconds(1000));
  Tick();
  ASSERT_EQ(desktop.Caption(term), u"vim - 21:05:06");

  // Just before focus moves: the restore gives the own caption back.
  desktop.SetCaption(term, u"bash - 21:05:06");
  desktop.SetForeground(other);
  Tick();
  EXPECT_EQ(desktop.Caption(term), u"bash");

  // In the back: taken as the own caption when the window comes back.
  desktop.SetCaption(term, u"bash - 21:05:06");
  desktop.SetForeground(term);
  Tick();
  EXPECT_EQ(tracker.OldCaption(), u"bash");
  time = u"21:05:07";
  Tick();
  EXPECT_EQ(desktop.Caption(term), u"bash - 21:05:07");
}

// A new window behind a reused handle showing that text is no such case.
TEST_F(TrackerTest, StampsAreRememberedPerWindowNotPerHandle) {
  StampMemory memory;
  memory.Remember(0x10, 1, u"bash - 21:05:06", u"bash");
  EXPECT_EQ(*memory.OwnCaptionBehind(0x10, 1, u"bash - 21:05:06"), u"bash");
  EXPECT_EQ(memory.OwnCaptionBehind(0x10, 2, u"bash - 21:05:06"), nullptr);
  EXPECT_EQ(memory.OwnCaptionBehind(0x14, 1, u"bash - 21:05:06"), nullptr);
  memory.Remember(0x10, 2, u"other - 1", u"other");
  EXPECT_EQ(memory.OwnCaptionBehind(0x10, 1, u"bash - 21:05:06"), nullptr);
}

TEST(StampMemory, KeepsTheLatestStampsOfTheLatestWindows) {
  StampMemory memory;
  const auto stamp = [](int n) { return u"own - " + std::u16string(1, u'a' + n); };
  for (int n = 0; n < static_cast<int>(StampMemory::kStampsPerWindow) + 1; ++n) {
    memory.Remember(0x10, 1, stamp(n), u"own");
  }
  EXPECT_EQ(memory.OwnCaptionBehind(0x10, 1, stamp(0)), nullptr);
  EXPECT_NE(memory.OwnCaptionBehind(0x10, 1, stamp(1)), nullptr);

  for (WindowHandle w = 0x100; w < 0x100 + StampMemory::kWindows; ++w) {
    memory.Remember(w, w, u"x - 1", u"x");
  }
  EXPECT_EQ(memory.OwnCaptionBehind(0x10, 1, stamp(5)), nullptr);
  EXPECT_NE(memory.OwnCaptionBehind(0x100, 0x100, u"x - 1"), nullptr);
}

}  // namespace
}  // namespace stampix
