#include "platform/x11/portable_images.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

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

QImage TrayPictureImage(TrayPictureKind kind, int size) {
  const RgbaImage picture = TrayPictureAt(kind, size);
  return ImageFrom(picture.size, [&picture](int x, int y) { return picture.At(x, y); });
}

QImage ClockImage(int size) {
  const RgbaImage clock = ClockIconImage(size);
  // Capturing by reference works because ImageFrom runs the callback only before it returns, while
  // clock still exists.
  return ImageFrom(clock.size, [&clock](int x, int y) { return clock.At(x, y); });
}

namespace {

// Draws the tray picture for the size asked, each size from its own grid;
// the last few are kept, as a tray repaints at one size.
class TrayPictureEngine final : public QIconEngine {
 public:
  explicit TrayPictureEngine(TrayPictureKind kind) : kind_(kind) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
    QPixmap drawn = scaledPixmap(rect.size(), mode, state, ratio);
    // The picture is square; a slot that is not gets it in the middle.
    const QSize logical = drawn.deviceIndependentSize().toSize();
    const QPoint topLeft(rect.x() + (rect.width() - logical.width()) / 2,
                         rect.y() + (rect.height() - logical.height()) / 2);
    painter->drawPixmap(QRect(topLeft, logical), drawn);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1);
  }

  QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
    const int side =
        std::max(kTrayPictureSize, static_cast<int>(std::min(size.width(), size.height()) * scale));
    for (const QPixmap& kept : kept_) {
      if (kept.width() == side) {
        QPixmap copy = kept;
        copy.setDevicePixelRatio(scale);
        return copy;
      }
    }
    QPixmap drawn = QPixmap::fromImage(TrayPictureImage(kind_, side));
    if (kept_.size() >= 4) kept_.removeFirst();
    kept_.append(drawn);
    drawn.setDevicePixelRatio(scale);
    return drawn;
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::max(kTrayPictureSize, std::min(size.width(), size.height()));
    return {side, side};
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const int side : kTrayPictureSizes) sizes.append(QSize(side, side));
    return sizes;
  }

  QIconEngine* clone() const override { return new TrayPictureEngine(kind_); }
  QString key() const override { return QStringLiteral("stampix-tray-picture"); }

 private:
  TrayPictureKind kind_;
  QList<QPixmap> kept_;
};

}  // namespace

QIcon TrayPictureIcon(TrayPictureKind kind) { return QIcon(new TrayPictureEngine(kind)); }

QIcon WindowIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 64, 128}) {
    icon.addPixmap(QPixmap::fromImage(ClockImage(size)));
  }
  return icon;
}

}  // namespace stampix
