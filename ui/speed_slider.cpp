#include "ui/speed_slider.h"

#include <cmath>
#include <string>

#include "core/text/decimal.h"

namespace stampix {

std::int32_t IntervalForBarWidth(float w) {
  const double scaled =
      static_cast<double>(w) * 1999.0 / static_cast<double>(kSpeedTrackInnerWidth);
  return static_cast<std::int32_t>(std::floor(scaled)) + 1;
}

float PositionForStoredSpeed(std::int16_t s) {
  return static_cast<float>(static_cast<double>(s) / 2000.0 *
                            static_cast<double>(kSpeedTrackInnerWidth));
}

float ClampBarWidth(float x) {
  if (x < 1.0f) return 1.0f;
  if (x > kSpeedTrackInnerWidth) return kSpeedTrackInnerWidth;
  return x;
}

std::u16string SpeedReadout(std::int32_t interval, std::u16string_view decimalSeparator) {
  // Whole hundredths of a second, halves up, in integers so that 5 ms is
  // exactly half of 0.01 s.
  const std::int32_t hundredths = (interval + 5) / 10;
  std::u16string text;
  AppendDecimal(text, hundredths / 100);
  text += decimalSeparator;
  AppendDecimal(text, hundredths % 100, 2);
  text.append(u" sec");
  return text;
}

TrackPointer SpeedSlider::BeginDrag() {
  tag_.assign(1, u'1');
  return TrackPointer::kSizeWestEast;
}

TrackPointer SpeedSlider::EndDrag() {
  tag_.assign(1, u'0');
  return TrackPointer::kDefault;
}

bool SpeedSlider::Move(std::int16_t button, float x, std::int32_t& interval) {
  if (!Dragging() && button != kMouseMiddle) return false;
  barWidth_ = ClampBarWidth(x);
  // The interval follows the width the bar now holds.
  interval = IntervalForBarWidth(barWidth_);
  readout_ = SpeedReadout(interval, decimalSeparator_);
  return true;
}

std::optional<float> SpeedSlider::KeyTarget(std::int16_t keyCode, std::int16_t shift) const {
  float step = 40.0f;
  if (shift != 0) step += 280.0f;
  if (keyCode == kKeyRight) return barWidth_ + step;
  if (keyCode == kKeyLeft) return barWidth_ - step;
  return std::nullopt;
}

}  // namespace stampix
