#pragma once

#include <cmath>

#include "platform/win32/windows_api.h"

namespace stampix::win32 {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr UINT kDefaultDpi = USER_DEFAULT_SCREEN_DPI;

// The window's DPI where the system can tell (Windows 10 1607 and later,
// recent Wine), 96 otherwise.
UINT DpiOf(HWND window);

// The shell's small-icon size (its tray pictures) at the system's DPI.
int SmallIconPixels();

inline int TwipsToPixels(int twips, UINT dpi) {
  return static_cast<int>(std::lround(static_cast<double>(twips) * dpi / kTwipsPerInch));
}

inline float PixelsToTwips(int pixels, UINT dpi) {
  return static_cast<float>(static_cast<double>(pixels) * kTwipsPerInch / dpi);
}

// A font height in pixels for a size in points (negative: the character
// height, as CreateFontW expects for point sizes).
inline int PointsToFontHeight(float points, UINT dpi) {
  return -static_cast<int>(std::lround(static_cast<double>(points) * dpi / 72.0));
}

}  // namespace stampix::win32
