#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tray/tray_pictures.h"

namespace stampix::win32 {

// One image of an icon file and its colour depth: 4 bits (the standard 16
// colours, each pixel to the nearest) or 8 bits (a palette of the image's own
// colours, nearest where it has more than 256).
struct IcoImage {
  const RgbaImage* image = nullptr;
  int bitsPerPixel = 4;
};

// A Windows .ico file with the images in the order given. Pixels with alpha
// below 128 are transparent in the mask.
std::vector<std::uint8_t> WriteIcoFile(std::span<const IcoImage> images);

}  // namespace stampix::win32
