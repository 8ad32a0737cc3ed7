#pragma once

#include <array>

#include "tray/tray_pictures.h"

namespace stampix::win32 {

// The tray pictures of the Windows front end, one drawing per small-icon size
// of the shell (16 px at 100 % up to 40 px at 250 %), each on a grid of its
// own pixels so no digit is stretched: "12" over "34" in white seven-segment
// digits on a dark ground, inside an outline that stands out on a dark
// (#202020) and on a light (#F3F3F3) taskbar alike. Plain pixels, no Windows
// call: the build-time icon tool draws the same.
inline constexpr std::array<int, 5> kTrayIconSizes{16, 20, 24, 32, 40};

// The drawn size for a small-icon metric: the smallest drawn one that is not
// smaller, else the largest.
int TrayIconSizeFor(int smallIconPixels);

// The picture of `kind` at one of kTrayIconSizes; every pixel opaque.
RgbaImage TrayIconImage(TrayPictureKind kind, int size);

// The colour of the picture's outline, its edge pixels.
Rgba TrayOutlineColour(TrayPictureKind kind);

// The WCAG 2 contrast ratio of two opaque colours, from 1 to 21.
double ContrastRatio(Rgba a, Rgba b);

}  // namespace stampix::win32
