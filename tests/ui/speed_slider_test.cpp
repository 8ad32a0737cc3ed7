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
  for (int s = 1; s <= 2000; ++s) {
    std::int32_t interval = 0;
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

  form().picSpeed_MouseMove(kLeft, kNoShift, -500.0f, 0.0f);
  EXPECT_EQ(form().SpeedBarWidth(), 1.0f);
  EXPECT_EQ(form().TimerInterval(), 1);
  EXPECT_EQ(form().SpeedReadout(), u"0.00 sec");

  form().picSpeed_MouseMove(kLeft, kNoShift, 5000.0f, 0.0f);
  EXPECT_EQ(form().SpeedBarWidth(), W);
  EXPECT_EQ(form().TimerInterval(), 2000);
  EXPECT_EQ(form().SpeedReadout(), u"2.00 sec");

  form().picSpeed_MouseUp(kLeft, kNoShift, 5000.0f, 0.0f);
  EXPECT_EQ(form().SpeedTag(), u"0");
  EXPECT_EQ(h.host.trackPointer(), TrackPointer::kDefault);
}

TEST_F(SliderOnFormTest, MovementsSetTheSliderOnlyWhileDraggingOrForTheMiddleButtonAlone) {
  struct Case {
    bool dragging;
    std::int16_t button;
    bool sets;
  };
  const Case cases[] = {{false, 0, false}, {false, 1, false}, {false, 2, false},
                        {false, 4, true},  {false, 5, false}, {false, 6, false},
                        {true, 0, true},   {true, 2, true},   {true, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dragging) + "/" + std::to_string(c.button));
    FormHarness fresh;
    Form1& f = *fresh.form;
    // The right button drags too.
    if (c.dragging) f.picSpeed_MouseDown(MouseButtons::kRight, kNoShift, 500.0f, 0.0f);
    const std::int32_t before = f.TimerInterval();
    f.picSpeed_MouseMove(static_cast<MouseButtons>(c.button), kNoShift, 1500.0f, 0.0f);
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
  const Case cases[] = {{1000, 39, 0, 1040}, {1000, 37, 0, 960}, {1000, 39, 1, 1320},
                        {1000, 39, 2, 1320}, {1000, 37, 4, 680}, {1000, 38, 0, 1000},
                        {1000, 40, 1, 1000}, {W, 39, 0, W},      {1, 37, 0, 1},
                        {20, 37, 0, 1},      {W - 10, 39, 2, W}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
    FormHarness fresh;
    Form1& f = *fresh.form;
    f.picSpeed_MouseMove(kMiddle, kNoShift, c.from, 0.0f);
    f.picSpeed_KeyDown(static_cast<VirtualKey>(c.key), static_cast<ShiftKeys>(c.shift));
    EXPECT_EQ(f.SpeedBarWidth(), c.to);
    EXPECT_EQ(f.TimerInterval(), IntervalForBarWidth(c.to));
    EXPECT_EQ(f.SpeedTag(), u"");  // keys never start a drag
  }
}

TEST_F(SliderOnFormTest, TheViewHearsOfTheBarAndTheTimer) {
  form().picSpeed_MouseMove(kMiddle, kNoShift, 2000.0f, 0.0f);
  EXPECT_EQ(h.view.parts(), (std::vector<FormPart>{FormPart::kSpeed, FormPart::kTimer}));
  h.view.Clear();
  form().picSpeed_MouseMove(MouseButtons::kNone, kNoShift, 10.0f, 0.0f);
  EXPECT_TRUE(h.view.parts().empty());
}

}  // namespace
}  // namespace stampix
