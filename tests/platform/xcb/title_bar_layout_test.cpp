#include "platform/xcb/title_bar_layout.h"

#include <gtest/gtest.h>

namespace stampix {
namespace {

struct HintsCase {
  const char* name;
  TitleBarHints hints;
  bool drawsOwn;
};

constexpr FrameExtents kNoFrame{0, 0, 0, 0};
constexpr FrameExtents kShadows{23, 23, 15, 31};

void PrintTo(const HintsCase& c, std::ostream* out) { *out << c.name; }

class DrawsOwnTitleBarTest : public testing::TestWithParam<HintsCase> {};

TEST_P(DrawsOwnTitleBarTest, FollowsWhatTheWindowSays) {
  EXPECT_EQ(DrawsOwnTitleBar(GetParam().hints), GetParam().drawsOwn);
}

// The hints one window gives, field by field.
TitleBarHints Hints(std::optional<FrameExtents> gtk, std::optional<std::uint32_t> motifFlags,
                    std::uint32_t motifDecorations) {
  TitleBarHints hints;
  hints.gtkFrameExtents = gtk;
  hints.motifFlags = motifFlags;
  hints.motifDecorations = motifDecorations;
  return hints;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DrawsOwnTitleBarTest,
    testing::Values(HintsCase{"asks for nothing", Hints({}, {}, 0), false},
                    HintsCase{"gtk header bar", Hints(kShadows, {}, 0), true},
                    // Maximised GTK windows keep the property with zero margins.
                    HintsCase{"gtk maximised", Hints(kNoFrame, {}, 0), true},
                    HintsCase{"motif no decorations", Hints({}, 2, 0), true},
                    HintsCase{"motif no decorations among other hints", Hints({}, 3, 0), true},
                    // Without the flag the decorations field means nothing.
                    HintsCase{"motif decorations not flagged", Hints({}, 1, 0), false},
                    HintsCase{"motif all decorations", Hints({}, 2, 1), false},
                    HintsCase{"motif title only", Hints({}, 2, 8), false}),
    [](const testing::TestParamInfo<HintsCase>& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

TEST(OpaqueRegionMarginsTest, OnlyOneRectangleInsideTheWindow) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> region;
    std::optional<FrameExtents> margins;
  };
  const Case cases[] = {
      {"gtk's own frame", {5, 5, 458, 206}, FrameExtents{5, 5, 5, 5}},
      {"all of it", {0, 0, 468, 216}, FrameExtents{0, 0, 0, 0}},
      {"uneven", {2, 3, 460, 200}, FrameExtents{2, 6, 3, 13}},
      {"two rectangles", {0, 0, 468, 100, 0, 100, 468, 116}, std::nullopt},
      {"none", {}, std::nullopt},
      {"wider than the window", {5, 5, 464, 206}, std::nullopt},
      {"below the window", {0, 4294967295U, 10, 10}, std::nullopt},
      {"empty", {5, 5, 0, 206}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<FrameExtents> margins = OpaqueRegionMargins(468, 216, c.region);
    ASSERT_EQ(margins.has_value(), c.margins.has_value()) << c.name;
    if (!margins) continue;
    EXPECT_EQ(margins->left, c.margins->left) << c.name;
    EXPECT_EQ(margins->right, c.margins->right) << c.name;
    EXPECT_EQ(margins->top, c.margins->top) << c.name;
    EXPECT_EQ(margins->bottom, c.margins->bottom) << c.name;
  }
}

TEST(PlaceTitleLabelTest, RightOfTheCaptionLeftOfThreeButtonsInTheStripMiddle) {
  const Rect client{100, 200, 800, 600};
  const std::optional<Rect> placed = PlaceTitleLabel(client, kShadows, 90, 20, 1.0);
  ASSERT_TRUE(placed);
  // Shown area: x 123..877, y 215..784; strip 46 high; buttons 3 x 46.
  EXPECT_EQ(*placed, (Rect{877 - 138 - 90, 215 + 13, 90, 20}));
}

TEST(PlaceTitleLabelTest, StripAndButtonsGrowWithTheScale) {
  const std::optional<Rect> placed = PlaceTitleLabel({0, 0, 1600, 1200}, kNoFrame, 180, 40, 2.0);
  ASSERT_TRUE(placed);
  EXPECT_EQ(*placed, (Rect{1600 - 276 - 180, 26, 180, 40}));
}

TEST(PlaceTitleLabelTest, NoPlaceWhereTheWindowCannotHoldIt) {
  // Too narrow for the label beside the buttons, too low for it, or shadows
  // only.
  EXPECT_FALSE(PlaceTitleLabel({0, 0, 200, 600}, kNoFrame, 90, 20, 1.0));
  EXPECT_FALSE(PlaceTitleLabel({0, 0, 800, 15}, kNoFrame, 90, 20, 1.0));
  EXPECT_FALSE(PlaceTitleLabel({0, 0, 40, 40}, kShadows, 1, 1, 1.0));
  // A low window: the strip is the window, the label still fits.
  EXPECT_EQ(PlaceTitleLabel({0, 0, 800, 30}, kNoFrame, 90, 20, 1.0),
            (Rect{800 - 90 - 90, 5, 90, 20}));
}

TEST(PlaceTitleTabTest, AboveTheBarWhereTheWorkAreaHoldsIt) {
  struct Label {
    std::int32_t width;
    std::int32_t height;
    double scale;
  };
  struct Case {
    const char* name;
    Rect client;
    FrameExtents margins;
    std::int32_t blankTop;
    Rect workArea;
    Label label;
    std::optional<Rect> tab;
  };
  constexpr Label k1x{66, 18, 1.0};
  constexpr Label k2x{132, 36, 2.0};
  constexpr Rect kScreen{0, 0, 1280, 1024};
  constexpr Rect kBelowPanel{0, 27, 1280, 997};   // a top panel 27 px high
  constexpr FrameExtents kShade{61, 61, 55, 61};  // a compositor's shadows
  const Case cases[] = {
      // Shown area x 361..721, bar top 255: right-aligned left of 3 x 46.
      {"inside the shadow margin",
       {300, 200, 482, 600},
       kShade,
       55,
       kScreen,
       k1x,
       Rect{721 - 138 - 66, 255 - 18, 66, 18}},
      {"no margin, room above",
       {300, 200, 360, 500},
       kNoFrame,
       0,
       kScreen,
       k1x,
       Rect{660 - 138 - 66, 200 - 18, 66, 18}},
      // Partly in the shadow, partly above the window.
      {"shadow lower than the label",
       {300, 200, 480, 600},
       {10, 10, 10, 10},
       10,
       kScreen,
       k1x,
       Rect{770 - 138 - 66, 210 - 18, 66, 18}},
      // GTK's own frame, drawn: the tab above it, its x the bar's.
      {"drawn frame",
       {300, 200, 480, 300},
       {5, 5, 5, 5},
       0,
       kScreen,
       k1x,
       Rect{775 - 138 - 66, 200 - 18, 66, 18}},
      {"at the work area's top", {300, 27, 360, 500}, kNoFrame, 0, kBelowPanel, k1x, {}},
      {"room above under a panel", {300, 40, 360, 500}, kNoFrame, 0, kBelowPanel, k1x, {}},
      {"maximised", {0, 27, 1280, 997}, kNoFrame, 0, kBelowPanel, k1x, {}},
      {"shadow under a panel", {300, -20, 482, 600}, kShade, 55, kBelowPanel, k1x, {}},
      {"above the screen", {300, -100, 360, 500}, kNoFrame, 0, kScreen, k1x, {}},
      {"past the screen's right", {1100, 300, 360, 500}, kNoFrame, 0, kScreen, k1x, {}},
      {"too narrow for it", {300, 200, 180, 500}, kNoFrame, 0, kScreen, k1x, {}},
      // Margins, strip and buttons twice as large: shown x 322..1042.
      {"2x scale",
       {200, 100, 964, 1200},
       {122, 122, 110, 122},
       110,
       {0, 0, 2560, 2048},
       k2x,
       Rect{1042 - 276 - 132, 210 - 36, 132, 36}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceTitleTab(c.client, c.margins, c.blankTop, c.workArea, c.label.width,
                            c.label.height, c.label.scale),
              c.tab)
        << c.name;
  }
}

TEST(PlaceUnderTitleBarTest, RightUnderTheBarInsideWhatTheWindowShows) {
  constexpr Rect kScreen{0, 0, 1280, 1024};
  constexpr Rect kBelowPanel{0, 27, 1280, 997};
  constexpr FrameExtents kShade{61, 61, 55, 61};
  struct Case {
    const char* name;
    Rect client;
    FrameExtents margins;
    Rect workArea;
    std::int32_t labelWidth;
    std::int32_t labelHeight;
    double scale;
    std::optional<Rect> under;
  };
  const Case cases[] = {
      // Bar 27..73 (46 px), 2 px clear of it; x as in the bar.
      {"at the work area's top",
       {300, 27, 360, 500},
       kNoFrame,
       kBelowPanel,
       66,
       18,
       1.0,
       Rect{660 - 138 - 66, 27 + 46 + 2, 66, 18}},
      {"maximised",
       {0, 27, 1280, 997},
       kNoFrame,
       kBelowPanel,
       66,
       18,
       1.0,
       Rect{1280 - 138 - 66, 75, 66, 18}},
      // The shadow's rows are not the bar: the bar starts at 200 + 55.
      {"inside the shadow",
       {300, 200, 482, 600},
       kShade,
       kScreen,
       66,
       18,
       1.0,
       Rect{721 - 138 - 66, 255 + 46 + 2, 66, 18}},
      {"2x scale",
       {0, 54, 2560, 1994},
       kNoFrame,
       {0, 54, 2560, 1994},
       132,
       36,
       2.0,
       Rect{2560 - 276 - 132, 54 + 92 + 4, 132, 36}},
      // Content lower than the bar and the label together.
      {"window no taller than its bar", {300, 27, 360, 60}, kNoFrame, kBelowPanel, 66, 18, 1.0, {}},
      {"below the work area", {300, 990, 360, 500}, kNoFrame, kBelowPanel, 66, 18, 1.0, {}},
      {"too narrow for it", {300, 27, 180, 500}, kNoFrame, kBelowPanel, 66, 18, 1.0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        PlaceUnderTitleBar(c.client, c.margins, c.workArea, c.labelWidth, c.labelHeight, c.scale),
        c.under)
        << c.name;
  }
}

TEST(PlaceOverFrameTitleTest, InTheWindowManagersStripLeftOfItsButtons) {
  // A frame 4 px wide at the sides and bottom with a 28 px title strip: the
  // strip spans x 96..904, y 172..200; buttons 4 x 28 at its right.
  const Rect client{100, 200, 800, 600};
  const FrameExtents frame{4, 4, 28, 4};
  EXPECT_EQ(PlaceOverFrameTitle(client, frame, 90, 20), (Rect{904 - 112 - 90, 172 + 4, 90, 20}));
  // Never over the client: a label as high as the strip fills it exactly.
  EXPECT_EQ(PlaceOverFrameTitle(client, frame, 90, 28), (Rect{904 - 112 - 90, 172, 90, 28}));
}

TEST(PlaceOverFrameTitleTest, NoPlaceWithoutAStripThatHoldsTheLabel) {
  const Rect client{0, 50, 800, 600};
  EXPECT_FALSE(PlaceOverFrameTitle(client, {}, 90, 20)) << "no frame";
  EXPECT_FALSE(PlaceOverFrameTitle(client, {2, 2, 18, 2}, 90, 20)) << "strip lower than the label";
  EXPECT_FALSE(PlaceOverFrameTitle({0, 50, 200, 600}, {0, 0, 30, 0}, 90, 20)) << "too narrow";
}

}  // namespace
}  // namespace stampix
