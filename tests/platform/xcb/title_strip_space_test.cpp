#include "platform/xcb/title_strip_space.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace stampix {
namespace {

constexpr std::int32_t kWidth = 400;
// A strip 30 high, the label's 12 rows in its middle, buttons 20 high.
constexpr std::int32_t kHeight = 30;
constexpr std::int32_t kLabelTop = 9;
constexpr std::int32_t kLabelHeight = 12;
constexpr std::int32_t kButtonTop = 5;
constexpr std::int32_t kButtonBottom = 25;
constexpr std::uint32_t kBar = 0xEBEBEB;
constexpr std::uint32_t kInk = 0x2E3436;
constexpr std::uint32_t kButtonFace = 0xFDFDFD;
constexpr std::uint32_t kLabel = 0x202020;
// Caption buttons' room from column 362 on.
constexpr std::int32_t kLimit = 362;
constexpr std::int32_t kLabelWidth = 60;
constexpr std::int32_t kMargin = 6;

StripPixels EmptyBar() {
  return StripPixels{kWidth, kHeight, std::vector<std::uint32_t>(kWidth * kHeight, kBar), kLabelTop,
                     kLabelHeight};
}

std::uint32_t& At(StripPixels& strip, std::int32_t x, std::int32_t y) {
  return strip.pixels[static_cast<std::size_t>(y * strip.width + x)];
}

// A button's outline: its edge columns, top and bottom rows inked.
void Button(StripPixels& strip, std::int32_t begin, std::int32_t end) {
  for (std::int32_t y = kButtonTop; y < kButtonBottom; ++y) {
    for (std::int32_t x = begin; x < end; ++x) {
      if (y == kButtonTop || y == kButtonBottom - 1 || x == begin || x == end - 1) {
        At(strip, x, y) = kInk;
      }
    }
  }
}

// Text: strokes scattered over the columns, in the label's rows.
void Text(StripPixels& strip, std::int32_t begin, std::int32_t end) {
  for (std::int32_t x = begin; x < end; x += 3) At(strip, x, kLabelTop + 3 + x % 6) = kInk;
}

// A solid box over rows [top, bottom).
void Fill(StripPixels& strip, std::int32_t begin, std::int32_t end, std::uint32_t colour,
          std::int32_t top = kLabelTop, std::int32_t bottom = kLabelTop + kLabelHeight) {
  for (std::int32_t y = top; y < bottom; ++y) {
    for (std::int32_t x = begin; x < end; ++x) At(strip, x, y) = colour;
  }
}

struct Case {
  const char* name;
  std::function<void(StripPixels&)> draw;
  std::optional<ColumnSpan> covered;
  std::optional<std::int32_t> labelX;
};

class PlaceTitleLabelInFreeBarTest : public testing::TestWithParam<Case> {};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

TEST_P(PlaceTitleLabelInFreeBarTest, PutsTheLabelWhereTheBarIsEmpty) {
  StripPixels strip = EmptyBar();
  GetParam().draw(strip);
  const std::vector<bool> free = BackgroundColumns(strip, GetParam().covered);
  EXPECT_EQ(ChooseLabelColumn(free, kLabelWidth, kMargin, kLimit), GetParam().labelX);
}

INSTANTIATE_TEST_SUITE_P(
    Strips, PlaceTitleLabelInFreeBarTest,
    testing::Values(Case{"empty bar: right against the caption buttons' room", [](StripPixels&) {},
                         std::nullopt, kLimit - kLabelWidth},
                    // A button packed at the end, just left of the caption buttons.
                    Case{"button at the right: left of it",
                         [](StripPixels& s) { Button(s, 300, 350); }, std::nullopt,
                         300 - kMargin - kLabelWidth},
                    Case{"two buttons at the right: left of both",
                         [](StripPixels& s) {
                           Button(s, 250, 290);
                           Button(s, 300, 350);
                         },
                         std::nullopt, 250 - kMargin - kLabelWidth},
                    // Right of the title too little room: the wider run left of it.
                    Case{"centred title and a button: left of the title",
                         [](StripPixels& s) {
                           Text(s, 150, 250);
                           Button(s, 300, 350);
                         },
                         std::nullopt, 150 - kMargin - kLabelWidth},
                    Case{"free runs only left of the middle: the widest",
                         [](StripPixels& s) {
                           Button(s, 100, 110);
                           Button(s, 190, 350);
                         },
                         std::nullopt, 100 - kMargin - kLabelWidth},
                    Case{"no free run wide enough",
                         [](StripPixels& s) {
                           for (std::int32_t x = 0; x < kWidth; x += 60) Button(s, x, x + 2);
                         },
                         std::nullopt, std::nullopt},
                    Case{"a run exactly wide enough",
                         [](StripPixels& s) {
                           Button(s, 220, 230);
                           Button(s, 230 + kLabelWidth + 2 * kMargin, 312);
                         },
                         std::nullopt, 230 + kMargin},
                    // Then only the wide run left of the middle holds it.
                    Case{"a run one column short",
                         [](StripPixels& s) {
                           Button(s, 220, 231);
                           Button(s, 230 + kLabelWidth + 2 * kMargin, 312);
                         },
                         std::nullopt, 220 - kMargin - kLabelWidth},
                    // The bar a little darker row by row: still background.
                    Case{"vertical gradient, button at the right",
                         [](StripPixels& s) {
                           for (std::int32_t y = 0; y < s.height; ++y) {
                             for (std::int32_t x = 0; x < s.width; ++x) {
                               At(s, x, y) = kBar - 0x010101U * static_cast<std::uint32_t>(y / 3);
                             }
                           }
                           Button(s, 300, 350);
                         },
                         std::nullopt, 300 - kMargin - kLabelWidth},
                    // A wide button's face is the label's rows' most common
                    // colour; the bar above says it is no bar.
                    Case{"button wider than the free bar",
                         [](StripPixels& s) {
                           Fill(s, 110, 350, kButtonFace, kButtonTop, kButtonBottom);
                           Button(s, 110, 350);
                         },
                         std::nullopt, 110 - kMargin - kLabelWidth},
                    // The label's own pixels in the strip, over empty bar: not mistaken
                    // for a button.
                    Case{"label over empty bar",
                         [](StripPixels& s) {
                           Fill(s, 230, 290, kLabel);
                           Button(s, 300, 350);
                         },
                         ColumnSpan{230, 290}, 300 - kMargin - kLabelWidth},
                    // The label over a button's left half: the button still counts.
                    Case{"label over part of a button",
                         [](StripPixels& s) {
                           Button(s, 270, 350);
                           Fill(s, 250, 310, kLabel);
                         },
                         ColumnSpan{250, 310}, 250 - kMargin - kLabelWidth},
                    // A small button all under the label: its edges above and below it show.
                    Case{"label over all of a button",
                         [](StripPixels& s) {
                           Button(s, 300, 330);
                           Fill(s, 290, 350, kLabel);
                         },
                         ColumnSpan{290, 350}, 300 - kMargin - kLabelWidth},
                    // Without knowing the label is there, its dark box is a button.
                    Case{"label's pixels not known as its own",
                         [](StripPixels& s) {
                           Fill(s, 230, 290, kLabel);
                           Button(s, 300, 350);
                         },
                         std::nullopt, 230 - kMargin - kLabelWidth}),
    [](const testing::TestParamInfo<Case>& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        if (c == ' ' || c == ':' || c == ',' || c == '\'') c = '_';
      }
      return name;
    });

TEST(PlaceTitleLabelPixelsTest, PixelsThatDoNotFitTheStripShowNothingFree) {
  StripPixels strip = EmptyBar();
  strip.pixels.pop_back();
  const std::vector<bool> free = BackgroundColumns(strip);
  ASSERT_EQ(free.size(), static_cast<std::size_t>(kWidth));
  EXPECT_EQ(std::count(free.begin(), free.end(), true), 0);
  EXPECT_FALSE(ChooseLabelColumn(free, kLabelWidth, kMargin, kLimit));
}

TEST(ShowsOnlyBackgroundTest, PlainContentGiveOrTakeAShadeAndNothingElse) {
  // Content under a bar: 80 x 20, white.
  constexpr std::int32_t kW = 80;
  constexpr std::int32_t kH = 20;
  const auto area = [](const std::function<void(StripPixels&)>& draw) {
    StripPixels pixels{kW, kH, std::vector<std::uint32_t>(kW * kH, 0xFFFFFF)};
    draw(pixels);
    return pixels;
  };
  const Rect label{8, 0, 64, 12};  // where the label itself shows
  struct Case {
    const char* name;
    StripPixels pixels;
    std::optional<Rect> covered;
    bool plain;
  };
  const Case cases[] = {
      {"plain", area([](StripPixels&) {}), {}, true},
      {"a gradient within a shade",
       area([](StripPixels& p) {
         for (std::int32_t y = 0; y < kH; ++y) {
           for (std::int32_t x = 0; x < kW; ++x) At(p, x, y) = 0xFFFFFF - 0x030303U * (y / 8);
         }
       }),
       {},
       true},
      {"one letter's pixel", area([](StripPixels& p) { At(p, 40, 15) = kInk; }), {}, false},
      {"an icon's faint edge", area([](StripPixels& p) { At(p, 3, 3) = 0xE0E0E0; }), {}, false},
      {"the label's own pixels left out", area([&](StripPixels& p) {
         for (std::int32_t y = label.y; y < label.y + label.height; ++y) {
           for (std::int32_t x = label.x; x < label.x + label.width; ++x) At(p, x, y) = kLabel;
         }
       }),
       label, true},
      {"ink beside the label", area([&](StripPixels& p) { At(p, label.x - 1, 4) = kInk; }), label,
       false},
      {"everything covered", area([](StripPixels&) {}), Rect{0, 0, kW, kH}, false},
      {"pixels that do not fit the size",
       area([](StripPixels& p) { p.pixels.pop_back(); }),
       {},
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowsOnlyBackground(c.pixels, c.covered), c.plain) << c.name;
  }
}

TEST(FirstPlainRowsTest, WhereTheContentBeginsUnderTheRestOfABar) {
  // 40 x 30 under a bar's estimated bottom: the bar's last rows and its
  // border line first, then plain content.
  const auto area = [](std::int32_t contentTop) {
    StripPixels pixels{40, 30, std::vector<std::uint32_t>(40 * 30, 0xFFFFFF)};
    for (std::int32_t y = 0; y < contentTop; ++y) {
      for (std::int32_t x = 0; x < 40; ++x) At(pixels, x, y) = y + 1 == contentTop ? kInk : kBar;
    }
    return pixels;
  };
  EXPECT_EQ(FirstPlainRows(area(0), 12), 0) << "the bar as high as estimated";
  // A plain stretch of bar above its border is not yet the content: the
  // rows wanted reach over the border.
  EXPECT_EQ(FirstPlainRows(area(5), 12), 5);
  // Button bottoms in the bar's last rows, then its border: the content
  // from under the border.
  StripPixels buttons = area(11);
  for (std::int32_t y = 0; y < 10; ++y) {
    for (std::int32_t x = 0; x < 40; x += 6) At(buttons, x, y) = kInk;
  }
  EXPECT_EQ(FirstPlainRows(buttons, 12), 11);
  EXPECT_FALSE(FirstPlainRows(buttons, 20)) << "no room left under the border";
  // Text in the content: no rows clear of it.
  StripPixels text = area(0);
  for (std::int32_t y = 2; y < 30; y += 8) At(text, 20, y) = kInk;
  EXPECT_FALSE(FirstPlainRows(text, 12));
  // The label's own pixels, shown at rows 5..16, left out where it stands.
  StripPixels covered = area(5);
  for (std::int32_t y = 5; y < 17; ++y) {
    for (std::int32_t x = 4; x < 36; ++x) At(covered, x, y) = kLabel;
  }
  EXPECT_EQ(FirstPlainRows(covered, 12, Rect{4, 5, 32, 12}), 5);
  EXPECT_FALSE(FirstPlainRows(area(0), 31)) << "more rows than the area has";
}

}  // namespace
}  // namespace stampix
