/*
 * Checks the tray pictures from their colours to a finished system icon. The contrast formula is
 * tested first, because the outline test relies on it. The pictures are then examined pixel by
 * pixel at every size in kTrayIconSizes, and the last tests cover the choice of size and the
 * conversion to an HICON.
 */
#include "platform/win32/tray_icon_images.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/win32/shell_notify_area.h"

namespace stampix::win32 {
namespace {

constexpr Rgba kDarkTaskbar{0x20, 0x20, 0x20, 255};
constexpr Rgba kLightTaskbar{0xF3, 0xF3, 0xF3, 255};
constexpr TrayPictureKind kKinds[] = {TrayPictureKind::kEnabled, TrayPictureKind::kDisabled};

// Black on white is the largest ratio, (1 + 0.05) / (0 + 0.05) = 21, and a colour against itself
// the smallest, 1.
TEST(TrayIconImagesTest, ContrastRatioIsTheWcagOne) {
  EXPECT_NEAR(ContrastRatio({0, 0, 0, 255}, {255, 255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(kLightTaskbar, kLightTaskbar), 1.0, 1e-9);
  // #767676 on white: the grey known to be just above 4.5:1.
  EXPECT_NEAR(ContrastRatio({0x76, 0x76, 0x76, 255}, {255, 255, 255, 255}), 4.54, 0.01);
}

// One colour has to serve both taskbars, so its relative luminance must lie between about 0.14 and
// 0.27. Anything darker fails on the dark bar, anything lighter on the light one.
TEST(TrayIconImagesTest, OutlineStandsOutOnDarkAndLightTaskbars) {
  for (const TrayPictureKind kind : kKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_GE(ContrastRatio(TrayOutlineColour(kind), kDarkTaskbar), 3.0);
    EXPECT_GE(ContrastRatio(TrayOutlineColour(kind), kLightTaskbar), 3.0);
  }
}

TEST(TrayIconImagesTest, EverySizeIsOutlinedAndDrawnInWholePixels) {
  for (const TrayPictureKind kind : kKinds) {
    for (const int size : kTrayIconSizes) {
      SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " size " << size);
      const RgbaImage image = TrayIconImage(kind, size);
      // Size and pixel count are asserted before the first At, so a wrong buffer ends the test
      // instead of being indexed.
      ASSERT_EQ(image.size, size);
      ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(size * size));
      const Rgba outline = TrayOutlineColour(kind);
      for (int i = 0; i < size; ++i) {
        for (const auto& [x, y] :
             {std::pair{i, 0}, std::pair{i, size - 1}, std::pair{0, i}, std::pair{size - 1, i}}) {
          ASSERT_EQ(image.At(x, y), outline) << "edge pixel " << x << "," << y;
        }
      }
      // Three colours and no blend between them: nothing was scaled.
      std::set<std::tuple<int, int, int>> colours;
      int ink = 0;
      for (const Rgba& p : image.pixels) {
        EXPECT_EQ(p.a, 255);
        colours.insert({p.r, p.g, p.b});
        // Only the digits are bright in both red and green. The check below asks for two such
        // pixels per pixel of size, 32 at size 16.
        if (p.r > 200 && p.g > 200) ++ink;
      }
      EXPECT_EQ(colours.size(), 3u);
      // The digits grow with the size rather than staying a 16-pixel drawing.
      EXPECT_GE(ink, size * 2) << "too little of the digits";
      // Digits stay clear of the outline: the ring just inside is ground.
      const int inside = size >= 32 ? 2 : 1;
      for (int i = inside; i < size - inside; ++i) {
        EXPECT_LT(image.At(i, inside).r, 200);
        EXPECT_LT(image.At(inside, i).r, 200);
      }
    }
  }
}

// Picks the smallest drawn size that is not below the metric, so 17 gives 20 and 28 gives 32.
// Above the largest, 48 stays at 40; a metric of 0 gives the smallest.
TEST(TrayIconImagesTest, TheSizeFollowsTheShellsSmallIcon) {
  struct Case {
    int metric;
    int size;
  };
  // 100, 125, 150, 200 and 250 % and the ones between and beyond.
  const Case cases[] = {{0, 16},  {16, 16}, {17, 20}, {20, 20}, {24, 24},
                        {28, 32}, {32, 32}, {40, 40}, {48, 40}};
  for (const Case& c : cases) EXPECT_EQ(TrayIconSizeFor(c.metric), c.size) << c.metric;
}

TEST(TrayIconImagesTest, TheSystemMakesAnIconOfEachSize) {
  for (const int size : kTrayIconSizes) {
    SCOPED_TRACE(size);
    const UniqueIcon icon = IconFromRgba(TrayIconImage(TrayPictureKind::kEnabled, size));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(icon.get(), &info));
    // GetIconInfo creates both bitmaps for the caller, who must delete them. The owners take them
    // before the next ASSERT, which could leave the function early.
    const UniqueBitmap colour(info.hbmColor);
    const UniqueBitmap mask(info.hbmMask);
    BITMAP bitmap{};
    ASSERT_NE(::GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap), 0);
    EXPECT_EQ(bitmap.bmWidth, size);
    EXPECT_EQ(bitmap.bmHeight, size);
  }
}

}  // namespace
}  // namespace stampix::win32
