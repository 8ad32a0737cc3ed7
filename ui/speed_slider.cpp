#include "ui/speed_slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/text/decimal.h"

namespace stampix {

std::int32_t IntervalForBarWidth(float w) {
  // The design width 975 gives 680.29, so 681 ms; the narrowest bar, 1, gives 0.70, so 1 ms.
  const double scaled =
      static_cast<double>(w) * 1999.0 / static_cast<double>(kSpeedTrackInnerWidth);
  return static_cast<std::int32_t>(std::floor(scaled)) + 1;
}

float PositionForStoredSpeed(std::int16_t s) {
  // 250 gives 358.125 twips, which IntervalForBarWidth turns back into 250.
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
  // The remainder is padded: 1050 ms is 105 hundredths, so "1", then "05".
  AppendDecimal(text, hundredths % 100, 2);
  text.append(u" sec");
  return text;
}

int BarDevicePixels(float widthTwips, double devicePixelsPerTwip) {
  const auto pixels = static_cast<int>(std::lround(widthTwips * devicePixelsPerTwip));
  return pixels < 1 ? 1 : pixels;
}

namespace {

double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  // Undoes the sRGB curve, since the luminance weights apply to linear light.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(Rgb colour) {
  return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) + 0.0722 * Linear(colour.blue);
}

double ContrastRatio(Rgb a, Rgb b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  // The lighter colour goes on top, so the order of a and b does not matter; 0.05 keeps the
  // divisor above zero for black.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb ReadoutColourOver(Rgb background, Rgb preferred) {
  if (ContrastRatio(preferred, background) >= kReadoutMinContrast) return preferred;
  constexpr Rgb kBlack{0, 0, 0};
  constexpr Rgb kWhite{255, 255, 255};
  return ContrastRatio(kBlack, background) >= ContrastRatio(kWhite, background) ? kBlack : kWhite;
}

TrackPointer SpeedSlider::BeginDrag() {
  tag_.assign(1, u'1');
  return TrackPointer::kSizeWestEast;
}

TrackPointer SpeedSlider::EndDrag() {
  tag_.assign(1, u'0');
  return TrackPointer::kDefault;
}

bool SpeedSlider::Move(MouseButtons button, float x, std::int32_t& interval) {
  // The middle button alone: also the program's own calls.
  if (!Dragging() && button != MouseButtons::kMiddle) return false;
  barWidth_ = ClampBarWidth(x);
  // The interval follows the width the bar now holds.
  interval = IntervalForBarWidth(barWidth_);
  readout_ = SpeedReadout(interval, decimalSeparator_);
  return true;
}

std::optional<float> SpeedSlider::KeyTarget(VirtualKey keyCode, ShiftKeys shift) const {
  constexpr float kStep = 40.0f;
  constexpr float kPage = kStep + 280.0f;
  const float step = shift != ShiftKeys::kNone ? kPage : kStep;
  switch (keyCode) {
    case VirtualKey::kRight:
      return barWidth_ + step;
    case VirtualKey::kLeft:
      return barWidth_ - step;
    // A slider's usual keys: Page Up and Page Down take the modifier's step
    // (Page Up towards the longer interval), Home and End go to the ends;
    // the setting operation clamps.
    case VirtualKey::kPageUp:
      return barWidth_ + kPage;
    case VirtualKey::kPageDown:
      return barWidth_ - kPage;
    case VirtualKey::kHome:
      return 0.0f;
    case VirtualKey::kEnd:
      return kSpeedTrackInnerWidth;
    default:
      return std::nullopt;
  }
}

}  // namespace stampix
