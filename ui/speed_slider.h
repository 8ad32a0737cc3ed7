#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/form_host.h"
#include "ui/events.h"

namespace stampix {

// The track picSpeed is 2895 twips wide with a one-pixel (15 twip) border on
// each side, so its inner width W is 2865 twips.
inline constexpr float kSpeedTrackInnerWidth = 2865.0f;
inline constexpr std::int32_t kMinInterval = 1;
inline constexpr std::int32_t kMaxInterval = 2000;

// floor(w * 1999 / W) + 1 in double: 1 near the left end, 2000 at w = W.
std::int32_t IntervalForBarWidth(float w);

// Where start-up puts the slider for a stored interval s: s / 2000 * W in
// double, then single precision. Not limited to the track.
float PositionForStoredSpeed(std::int16_t s);

// The bar width a position gives: 1 .. W.
float ClampBarWidth(float x);

// interval / 1000 with two decimals, halves up, and " sec": 250 -> "0.25 sec".
std::u16string SpeedReadout(std::int32_t interval, std::u16string_view decimalSeparator);

// The bar's width on screen: never less than one device pixel, so that at
// 1 ms it still shows.
int BarDevicePixels(float widthTwips, double devicePixelsPerTwip);

// A colour of the screen, 8 bits a channel (sRGB).
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// WCAG 2 relative luminance, 0 (black) to 1 (white).
double RelativeLuminance(Rgb colour);
// WCAG 2 contrast ratio, 1 to 21.
double ContrastRatio(Rgb a, Rgb b);

// The contrast the readout keeps against what lies beneath it.
inline constexpr double kReadoutMinContrast = 4.5;

// The readout's colour over a background (the bar, or the bare track): the
// system's own text colour for that background when it stands out enough,
// otherwise black or white, whichever stands out more (one of them always
// reaches 4.58:1). The front ends draw the readout in two parts, each in the
// colour for what it covers, so it reads at every bar width.
Rgb ReadoutColourOver(Rgb background, Rgb preferred);

// The slider's own state: the bar width shpSpeed holds (twips, float), the
// drag flag in picSpeed's tag and lblSpeed's readout. The interval it sets is
// the caller's Timer1 interval, passed in by reference.
class SpeedSlider {
 public:
  explicit SpeedSlider(std::u16string decimalSeparator = u".")
      : decimalSeparator_(std::move(decimalSeparator)) {}

  // A press with any button starts a drag; returns the pointer for the track.
  TrackPointer BeginDrag();
  TrackPointer EndDrag();
  // The setting operation; runs while dragging or for the middle button alone
  // and sets interval. Returns whether it ran.
  bool Move(MouseButtons button, float x, std::int32_t& interval);
  // Where a key sends the bar: an arrow 40 twips, 320 with any modifier
  // held; Page Up/Down 320; Home and End to the ends; nullopt for other
  // keys.
  std::optional<float> KeyTarget(VirtualKey keyCode, ShiftKeys shift) const;

  float BarWidth() const { return barWidth_; }
  const std::u16string& Tag() const { return tag_; }
  const std::u16string& Readout() const { return readout_; }
  bool Dragging() const { return tag_ == u"1"; }

 private:
  std::u16string decimalSeparator_;
  float barWidth_ = 975.0f;  // shpSpeed's design width
  std::u16string tag_;
  std::u16string readout_;
};

}  // namespace stampix
