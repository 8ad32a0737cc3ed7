#include "core/composer/overlay_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sim/fixed_surroundings.h"

namespace stampix {
namespace {

struct OverlayCase {
  std::u16string templateText;
  std::u16string expected;
};

void PrintTo(const OverlayCase& c, std::ostream* out) {
  *out << '"' << std::string(c.templateText.begin(), c.templateText.end()) << '"';
}

class OverlayTextTest : public testing::TestWithParam<OverlayCase> {};

// The example day of the composer's tests: Friday 5 March 2004, 21:05:07.
TEST_P(OverlayTextTest, ShowsWhatTheStampAddsToTheCaption) {
  FixedSurroundings clock;
  EXPECT_EQ(
      ComposeOverlayText({GetParam().templateText, u"Report - Editor", nullptr, false}, clock),
      GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, OverlayTextTest,
    testing::Values(OverlayCase{u"$c - $tt", u"21:05:07"}, OverlayCase{u"$tt - $c", u"21:05:07"},
                    OverlayCase{u"$c | $tt", u"21:05:07"}, OverlayCase{u"$c: $tt", u"21:05:07"},
                    OverlayCase{u"$c  $t", u"21:05"},
                    OverlayCase{u"$c - $d, $t", u"05/03/04, 21:05"},
                    OverlayCase{u"$c@$t", u"21:05"}, OverlayCase{u" $c@$t", u"21:05"},
                    // Between two parts one separator stays between them.
                    OverlayCase{u"$d | $c | $tt", u"05/03/04 | 21:05:07"},
                    OverlayCase{u"  ||  $c  ||  $d  ||  $t  ||", u"05/03/04  ||  21:05  ||"},
                    OverlayCase{u" \u201C$c\u201D - The Time is $t", u"The Time is 21:05"},
                    OverlayCase{u"  \u2022\u2022  $c  \u2022\u2022  $t  \u2022\u2022",
                                u"21:05  \u2022\u2022"},
                    OverlayCase{u"$c Sucks", u"Sucks"},
                    // Without a caption token the whole composition shows.
                    OverlayCase{u"$tt", u"21:05:07"}, OverlayCase{u"[$tt]", u"[21:05:07]"},
                    OverlayCase{u"Time: $t", u"Time: 21:05"},
                    // A dollar sign before the caption belongs to the text left of it.
                    OverlayCase{u"$$c $tt", u"$21:05:07"},
                    // Nothing left but the caption and blanks: no label.
                    OverlayCase{u"$c", u""}, OverlayCase{u"  ~~ $c ~~", u""}, OverlayCase{u"", u""},
                    OverlayCase{u"   ", u""}, OverlayCase{u"$c|$c", u""}));

TEST(OverlayTextTest, KeepsTheAmPmOption) {
  FixedSurroundings clock;
  EXPECT_EQ(ComposeOverlayText({u"$c - $tt", u"Report", nullptr, true}, clock), u"09:05:07 PM");
}

TEST(OverlayTextTest, ReadsNoCaptionOutOfTheWindowsOwnText) {
  // A caption that holds a token is never composed into the label.
  FixedSurroundings clock;
  EXPECT_EQ(ComposeOverlayText({u"$c - $tt", u"Price $t", nullptr, false}, clock), u"21:05:07");
}

}  // namespace
}  // namespace stampix
