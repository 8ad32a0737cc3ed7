/*
 * Checks the speed slider from its arithmetic up to the form: a bar width in twips becomes a timer
 * interval of 1 to 2000 ms, and the interval becomes a readout in seconds. The first tests call
 * SpeedSlider and the free functions directly, while the fixture tests send mouse and key events
 * to Form1 and read back the bar, the timer, the tag and the notices to the view. A middle-button
 * move places the bar where no drag is wanted. The last tests cover drawing: the bar's width in
 * pixels and a readout colour with enough contrast.
 */
#include "ui/speed_slider.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/utf8.h"
#include "tests/ui/form_harness.h"

namespace stampix {
namespace {

using testing::FormHarness;

constexpr float W = kSpeedTrackInnerWidth;
constexpr MouseButtons kLeft = MouseButtons::kLeft;
constexpr MouseButtons kMiddle = MouseButtons::kMiddle;
constexpr ShiftKeys kNoShift = ShiftKeys::kNone;

TEST(SpeedSliderTest, EveryStoredIntervalSurvivesThePositionRoundTrip) {
  SpeedSlider slider;
  // The track gives 2865 / 1999, about 1.43 twips, to a millisecond, so neighbouring intervals
  // have room for positions of their own and the trip back can be exact.
  for (int s = 1; s <= 2000; ++s) {
    std::int32_t interval = 0;
    // Move returns whether the movement set the slider. The middle button does so with no press
    // before it.
    ASSERT_TRUE(
        slider.Move(kMiddle, PositionForStoredSpeed(static_cast<std::int16_t>(s)), interval));
    ASSERT_EQ(interval, s);
  }
}

TEST(SpeedSliderTest, StoredValuesOutsideTheRangeLandOnTheEnds) {
  struct Case {
    std::int16_t stored;
    float width;
    std::int32_t interval;
  };
  // Widths are held between 1 and W, never 0. For 250 the bar takes 250 / 2000 of the track, W / 8
  // = 358.125 twips, and floor(358.125 * 1999 / 2865) + 1 = 249 + 1 gives 250 back.
  const Case cases[] = {{0, 1.0f, 1},    {-7, 1.0f, 1},    {-32768, 1.0f, 1}, {2000, W, 2000},
                        {2001, W, 2000}, {32767, W, 2000}, {250, W / 8, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SpeedSlider slider;
    std::int32_t interval = 0;
    slider.Move(kMiddle, PositionForStoredSpeed(c.stored), interval);
    EXPECT_EQ(slider.BarWidth(), c.width);
    EXPECT_EQ(interval, c.interval);
  }
}

TEST(SpeedSliderTest, ReadoutHasTwoDecimalsHalvesUpAndTheUsersSeparator) {
  struct Case {
    std::int32_t interval;
    const char* separator;
    const char* readout;
  };
  // Milliseconds are rounded to hundredths with halves going up: 14 gives 0.01 but 15 gives 0.02,
  // and 1995 already reads 2.00. Intervals below 5 read 0.00 although the timer still runs at 1 ms
  // or more.
  const Case cases[] = {{1, ".", "0.00 sec"},    {4, ".", "0.00 sec"},    {5, ".", "0.01 sec"},
                        {14, ".", "0.01 sec"},   {15, ".", "0.02 sec"},   {250, ".", "0.25 sec"},
                        {999, ".", "1.00 sec"},  {1994, ".", "1.99 sec"}, {1995, ".", "2.00 sec"},
                        {2000, ".", "2.00 sec"}, {250, ",", "0,25 sec"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    EXPECT_EQ(SpeedReadout(c.interval, Utf8ToUtf16(c.separator)), Utf8ToUtf16(c.readout));
  }
}

// Through Form1, as the front ends drive it.
class SliderOnFormTest : public ::testing::Test {
 protected:
  Form1& form() { return *h.form; }
  FormHarness h;
};

TEST_F(SliderOnFormTest, DragsBeyondTheEndsStayOnTheTrack) {
  form().picSpeed_MouseDown(kLeft, kNoShift, 100.0f, 5.0f);
  EXPECT_EQ(form().SpeedTag(), u"1");
  EXPECT_EQ(h.host.trackPointer(), TrackPointer::kSizeWestEast);
  EXPECT_EQ(form().SpeedBarWidth(), 100.0f);
  EXPECT_EQ(form().TimerInterval(), 70);  // floor(100 * 1999 / 2865) + 1

  // A drag may leave the control, so positions off either end still arrive and have to be clamped.
  // The left end is width 1, which gives floor(1999 / 2865) + 1 = 1 ms, not a timer of 0.
  form().picSpeed_MouseMove(kLeft, kNoShift, -500.0f, 0.0f);
  EXPECT_EQ(form().SpeedBarWidth(), 1.0f);
  EXPECT_EQ(form().TimerInterval(), 1);
  EXPECT_EQ(form().SpeedReadout(), u"0.00 sec");

  form().picSpeed_MouseMove(kLeft, kNoShift, 5000.0f, 0.0f);
  EXPECT_EQ(form().SpeedBarWidth(), W);
  EXPECT_EQ(form().TimerInterval(), 2000);
  EXPECT_EQ(form().SpeedReadout(), u"2.00 sec");

  form().picSpeed_MouseUp(kLeft, kNoShift, 5000.0f, 0.0f);
  // After a release the tag is "0", while on a form that has seen no press it is empty. Both mean
  // that no drag is under way.
  EXPECT_EQ(form().SpeedTag(), u"0");
  EXPECT_EQ(h.host.trackPointer(), TrackPointer::kDefault);
}

TEST_F(SliderOnFormTest, MovementsSetTheSliderOnlyWhileDraggingOrForTheMiddleButtonAlone) {
  struct Case {
    bool dragging;
    std::int16_t button;
    bool sets;
  };
  // Buttons are a bit mask. Without a drag only the exact value 4 sets the slider: 5 and 6 hold
  // the same bit together with another and are ignored. During a drag the mask no longer matters,
  // so even 0 sets it.
  const Case cases[] = {{false, 0, false}, {false, 1, false}, {false, 2, false},
                        {false, 4, true},  {false, 5, false}, {false, 6, false},
                        {true, 0, true},   {true, 2, true},   {true, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dragging) + "/" + std::to_string(c.button));
    // A new form for each row, because the drag started by one row would otherwise still be on in
    // the next.
    FormHarness fresh;
    Form1& f = *fresh.form;
    // The right button drags too.
    if (c.dragging) f.picSpeed_MouseDown(MouseButtons::kRight, kNoShift, 500.0f, 0.0f);
    const std::int32_t before = f.TimerInterval();
    f.picSpeed_MouseMove(static_cast<MouseButtons>(c.button), kNoShift, 1500.0f, 0.0f);
    // 975 is the width a new form starts with, so it shows that an ignored movement left the bar
    // alone.
    EXPECT_EQ(f.SpeedBarWidth(), c.sets ? 1500.0f : (c.dragging ? 500.0f : 975.0f));
    EXPECT_EQ(f.TimerInterval(), c.sets ? IntervalForBarWidth(1500.0f) : before);
  }
}

TEST_F(SliderOnFormTest, ArrowsStep40Or320WithAnyModifierAndStopAtTheEnds) {
  struct Case {
    float from;
    std::int16_t key;
    std::int16_t shift;
    float to;
  };
  // Keys 37 and 39 are left and right; 38 and 40, up and down, change nothing. Any non-zero shift
  // value turns the step of 40 into 320, and the result is clamped: 20 - 40 stops at 1, and W - 10
  // + 320 stops at W.
  const Case cases[] = {{1000, 39, 0, 1040}, {1000, 37, 0, 960}, {1000, 39, 1, 1320},
                        {1000, 39, 2, 1320}, {1000, 37, 4, 680}, {1000, 38, 0, 1000},
                        {1000, 40, 1, 1000}, {W, 39, 0, W},      {1, 37, 0, 1},
                        {20, 37, 0, 1},      {W - 10, 39, 2, W}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
    FormHarness fresh;
    Form1& f = *fresh.form;
    // Placed with the middle button so that no drag starts, which keeps the tag empty for the
    // check below.
    f.picSpeed_MouseMove(kMiddle, kNoShift, c.from, 0.0f);
    f.picSpeed_KeyDown(static_cast<VirtualKey>(c.key), static_cast<ShiftKeys>(c.shift));
    EXPECT_EQ(f.SpeedBarWidth(), c.to);
    EXPECT_EQ(f.TimerInterval(), IntervalForBarWidth(c.to));
    EXPECT_EQ(f.SpeedTag(), u"");  // keys never start a drag
  }
}

TEST_F(SliderOnFormTest, PageKeysStep320AndHomeEndGoToTheEnds) {
  struct Case {
    float from;
    VirtualKey key;
    float to;
    std::int32_t interval;
  };
  // Page Up makes the bar longer and Page Down shorter, by 320 without a modifier. W - 100 + 320
  // and 100 - 320 pass the ends and are clamped; Delete stands for a key the slider ignores.
  const Case cases[] = {
      {1000, VirtualKey::kPageUp, 1320, IntervalForBarWidth(1320)},
      {1000, VirtualKey::kPageDown, 680, IntervalForBarWidth(680)},
      {W - 100, VirtualKey::kPageUp, W, 2000},
      {100, VirtualKey::kPageDown, 1, 1},
      {1000, VirtualKey::kHome, 1, 1},
      {1000, VirtualKey::kEnd, W, 2000},
      {1000, VirtualKey::kDelete, 1000, IntervalForBarWidth(1000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(static_cast<int>(c.key)));
    FormHarness fresh;
    Form1& f = *fresh.form;
    f.picSpeed_MouseMove(kMiddle, kNoShift, c.from, 0.0f);
    f.picSpeed_KeyDown(c.key, ShiftKeys::kNone);
    EXPECT_EQ(f.SpeedBarWidth(), c.to);
    EXPECT_EQ(f.TimerInterval(), c.interval);
    EXPECT_EQ(f.SpeedReadout(), SpeedReadout(c.interval, u"."));
  }
}

TEST_F(SliderOnFormTest, TheViewHearsOfTheBarAndTheTimer) {
  form().picSpeed_MouseMove(kMiddle, kNoShift, 2000.0f, 0.0f);
  // The comparison is exact, so the order counts as well: one notice for the bar, then one for the
  // timer.
  EXPECT_EQ(h.view.parts(), (std::vector<FormPart>{FormPart::kSpeed, FormPart::kTimer}));
  // Cleared so that the last check sees only what the second movement, which has no button and no
  // drag, tells the view.
  h.view.Clear();
  form().picSpeed_MouseMove(MouseButtons::kNone, kNoShift, 10.0f, 0.0f);
  EXPECT_TRUE(h.view.parts().empty());
}

TEST(BarDevicePixelsTest, TheBarNeverVanishes) {
  struct Case {
    float twips;
    double pixelsPerTwip;
    int expected;
  };
  // One twip at 1/15 pixel each is 0.07 pixel and would round to nothing, so 1 is the floor.
  // Otherwise the nearest pixel counts, halves up: 22 / 15 = 1.47 gives 1, 23 / 15 = 1.53 gives 2,
  // and 2865 * 1.5 / 15 = 286.5 gives 287.
  const Case cases[] = {
      {1.0f, 1.0 / 15, 1},   // 1 ms at 96 dpi
      {1.0f, 2.0 / 15, 1},   // and at 192 dpi
      {22.0f, 1.0 / 15, 1},  // rounds to 1
      {23.0f, 1.0 / 15, 2}, {975.0f, 1.0 / 15, 65}, {W, 1.0 / 15, 191}, {W, 1.5 / 15, 287},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twips);
    EXPECT_EQ(BarDevicePixels(c.twips, c.pixelsPerTwip), c.expected);
  }
}

TEST(ReadoutColourTest, ContrastRatiosAreWcags) {
  constexpr Rgb kBlack{0, 0, 0};
  constexpr Rgb kWhite{255, 255, 255};
  // 21 is the largest ratio there is, 1.05 / 0.05. The darker colour comes first here and second
  // in the last check, so the order of the arguments must not matter.
  EXPECT_DOUBLE_EQ(ContrastRatio(kBlack, kWhite), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(kWhite, kWhite), 1.0);
  EXPECT_NEAR(ContrastRatio({0x77, 0x77, 0x77}, kWhite), 4.48, 0.01);
  // The former readout: grey over Windows' highlight.
  EXPECT_NEAR(ContrastRatio({0x9E, 0x9E, 0x9E}, {0x00, 0x78, 0xD7}), 1.68, 0.01);
}

TEST(ReadoutColourTest, ReadsOverTheBarAndTheTrackOfEveryPalette) {
  struct Case {
    const char* palette;
    Rgb bar, barText, track, trackText;
  };
  // The last three palettes ask for text that is hard to read. On the mid grey bar the text equals
  // the background, a ratio of 1; white would reach 4.48 and black 21 / 4.48, about 4.69.
  const Case cases[] = {
      {"Windows 10", {0x00, 0x78, 0xD7}, {0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}, {0, 0, 0}},
      {"Windows classic", {0x00, 0x00, 0x80}, {0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}, {0, 0, 0}},
      {"Qt Fusion", {0x30, 0x8C, 0xC6}, {0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}, {0, 0, 0}},
      {"dark", {0x2A, 0x82, 0xDA}, {0xFF, 0xFF, 0xFF}, {0x23, 0x23, 0x23}, {0xFF, 0xFF, 0xFF}},
      {"grey text asked for",
       {0x00, 0x78, 0xD7},
       {0x9E, 0x9E, 0x9E},
       {0xFF, 0xFF, 0xFF},
       {0x9E, 0x9E, 0x9E}},
      {"light highlight",
       {0xCC, 0xE8, 0xFF},
       {0xFF, 0xFF, 0xFF},
       {0xFF, 0xFF, 0xFF},
       {0x80, 0x80, 0x80}},
      {"mid grey", {0x77, 0x77, 0x77}, {0x77, 0x77, 0x77}, {0x76, 0x76, 0x76}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.palette);
    const Rgb overBar = ReadoutColourOver(c.bar, c.barText);
    const Rgb overTrack = ReadoutColourOver(c.track, c.trackText);
    // Bar and track are judged separately, because the readout can lie across both and one colour
    // need not suit the two backgrounds.
    EXPECT_GE(ContrastRatio(overBar, c.bar), kReadoutMinContrast);
    EXPECT_GE(ContrastRatio(overTrack, c.track), kReadoutMinContrast);
    // The system's own colour wherever it reads.
    if (ContrastRatio(c.barText, c.bar) >= kReadoutMinContrast) {
      EXPECT_EQ(overBar, c.barText);
    }
    if (ContrastRatio(c.trackText, c.track) >= kReadoutMinContrast) {
      EXPECT_EQ(overTrack, c.trackText);
    }
  }
}

TEST(ReadoutColourTest, SomeColourReadsOverAnyBackground) {
  // Steps of 5 include both 0 and 255 and give 52 values a channel, 140608 backgrounds in all.
  for (int r = 0; r < 256; r += 5) {
    for (int g = 0; g < 256; g += 5) {
      for (int b = 0; b < 256; b += 5) {
        const Rgb background{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                             static_cast<std::uint8_t>(b)};
        // Preferred the same as the background: the worst case.
        ASSERT_GE(ContrastRatio(ReadoutColourOver(background, background), background), 4.58)
            << r << "," << g << "," << b;
      }
    }
  }
}

}  // namespace
}  // namespace stampix
