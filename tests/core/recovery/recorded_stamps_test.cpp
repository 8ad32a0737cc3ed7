/*
 * Checks the lookup from a caption seen on a window to the own caption a recorded run had stamped
 * there. The record holds one window, and each query passes a handle, an identity and a caption;
 * an answer comes only if all three fit. Otherwise the result is empty, which tells the caller to
 * take the caption as it stands.
 */
#include "core/recovery/recorded_stamps.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/sim/fixed_surroundings.h"

namespace stampix {
namespace {

CaptionRecord RecordOf(WindowHandle window, std::uint64_t identity) {
  CaptionRecord record;
  record.inputs = StampInputs{u"$c - $tt", {}, false, u"/home/u"};
  record.windows.push_back(StampedWindow{window, identity, u"bash in ~/src", {}});
  return record;
}

TEST(RecordedStamps, StampOfTheRecordedRunStandsForItsOwnCaption) {
  const RecordedStamps stamps(RecordOf(0x400001, 0x400001), EnglishLocaleTexts());
  struct Case {
    const char* name;
    WindowHandle window;
    std::uint64_t identity;
    std::u16string caption;
    std::optional<std::u16string> own;
  };
  // The first two rows differ only in the time, which need not be the time of the kill: any valid
  // one fits the template. Each later row breaks one condition, such as "later" where a time
  // belongs, or identity 0x999 under the recorded handle.
  const Case cases[] = {
      {"its stamp", 0x400001, 0x400001, u"bash in ~/src - 02:44:47", u"bash in ~/src"},
      {"another time", 0x400001, 0x400001, u"bash in ~/src - 23:59:59", u"bash in ~/src"},
      {"the own caption", 0x400001, 0x400001, u"bash in ~/src", std::nullopt},
      {"a new name", 0x400001, 0x400001, u"vim notes.txt - 02:44:47", std::nullopt},
      {"not a time", 0x400001, 0x400001, u"bash in ~/src - later", std::nullopt},
      {"another window", 0x400005, 0x400005, u"bash in ~/src - 02:44:47", std::nullopt},
      {"reused handle", 0x400001, 0x999, u"bash in ~/src - 02:44:47", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(stamps.OwnCaptionBehind(c.window, c.identity, c.caption), c.own);
  }
}

// Windows of unknown identity are never matched: their handle may name
// anything by now.
TEST(RecordedStamps, UnknownIdentityMatchesNothing) {
  const RecordedStamps stamps(RecordOf(0x400001, 0), EnglishLocaleTexts());
  // Both sides say 0, so a plain comparison would call them equal; 0 has to be ruled out on its
  // own.
  EXPECT_EQ(stamps.OwnCaptionBehind(0x400001, 0, u"bash in ~/src - 02:44:47"), std::nullopt);
}

}  // namespace
}  // namespace stampix
