/*
 * Turns pictures computed pixel by pixel into Qt images, and gathers several sizes of each into an
 * icon, so that a panel or window manager finds one at or near the size it needs.
 */
#include "platform/x11/portable_images.h"

#include <QPixmap>

namespace stampix {

namespace {

template <typename PixelAt>
QImage ImageFrom(int size, PixelAt pixelAt) {
  QImage image(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Rgba p = pixelAt(x, y);
      image.setPixel(x, y, qRgba(p.r, p.g, p.b, p.a));
    }
  }
  return image;
}

}  // namespace

QImage TrayPictureImage(TrayPictureKind kind) {
  return ImageFrom(kTrayPictureSize, [kind](int x, int y) { return TrayPixel(kind, x, y); });
}

QImage ClockImage(int size) {
  const RgbaImage clock = ClockIconImage(size);
  // Capturing by reference works because ImageFrom runs the callback only before it returns, while
  // clock still exists.
  return ImageFrom(clock.size, [&clock](int x, int y) { return clock.At(x, y); });
}

QIcon TrayPictureIcon(TrayPictureKind kind) {
  const QImage base = TrayPictureImage(kind);
  QIcon icon;
  // Whole-number factors with the fast transformation turn each pixel into an even block and blend
  // no colours.
  for (const int scale : {1, 2, 3, 4}) {
    const int size = kTrayPictureSize * scale;
    icon.addPixmap(
        QPixmap::fromImage(base.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
  }
  // Slots of 22 or 24 pixels (trayer, most panels) get the picture pixel
  // for pixel in the middle: a 1.4 times scale would smear the digits.
  for (const int size : {22, 24}) {
    QImage padded(size, size, QImage::Format_ARGB32);
    padded.fill(Qt::transparent);
    // The spare pixels are split evenly: with a 16-pixel picture, 22 leaves a border of 3 on each
    // side and 24 one of 4.
    const int offset = (size - kTrayPictureSize) / 2;
    for (int y = 0; y < kTrayPictureSize; ++y) {
      for (int x = 0; x < kTrayPictureSize; ++x) {
        padded.setPixel(x + offset, y + offset, base.pixel(x, y));
      }
    }
    icon.addPixmap(QPixmap::fromImage(padded));
  }
  return icon;
}

QIcon WindowIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 64, 128}) {
    icon.addPixmap(QPixmap::fromImage(ClockImage(size)));
  }
  return icon;
}

}  // namespace stampix
