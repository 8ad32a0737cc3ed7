#include "platform/qt/speed_track_widget.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <optional>

#include "ui/events.h"
#include "ui/form1.h"
#include "ui/layout.h"
#include "ui/speed_slider.h"

namespace stampix {

namespace {

constexpr float kTwips = static_cast<float>(kTwipsPerPixel);
constexpr int kBorder = 1;  // pixels; the 15-twip border of the track

double Pixels(int twips) { return twips / static_cast<double>(kTwipsPerPixel); }

MouseButtons ButtonBits(Qt::MouseButtons buttons) {
  MouseButtons bits = MouseButtons::kNone;
  if (buttons & Qt::LeftButton) bits |= MouseButtons::kLeft;
  if (buttons & Qt::RightButton) bits |= MouseButtons::kRight;
  if (buttons & Qt::MiddleButton) bits |= MouseButtons::kMiddle;
  return bits;
}

ShiftKeys ShiftBits(Qt::KeyboardModifiers modifiers) {
  ShiftKeys bits = ShiftKeys::kNone;
  if (modifiers & Qt::ShiftModifier) bits |= ShiftKeys::kShift;
  if (modifiers & Qt::ControlModifier) bits |= ShiftKeys::kCtrl;
  if (modifiers & Qt::AltModifier) bits |= ShiftKeys::kAlt;
  return bits;
}

// The keys the handler steps with; the other keys keep their usual meaning.
std::optional<VirtualKey> SliderKey(int key) {
  switch (key) {
    case Qt::Key_Left:
      return VirtualKey::kLeft;
    case Qt::Key_Right:
      return VirtualKey::kRight;
    case Qt::Key_Home:
      return VirtualKey::kHome;
    case Qt::Key_End:
      return VirtualKey::kEnd;
    case Qt::Key_PageUp:
      return VirtualKey::kPageUp;
    case Qt::Key_PageDown:
      return VirtualKey::kPageDown;
    default:
      return std::nullopt;
  }
}

Rgb ToRgb(const QColor& colour) {
  return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
          static_cast<std::uint8_t>(colour.blue())};
}

QColor ReadoutColour(const QColor& background, const QColor& preferred) {
  const Rgb chosen = ReadoutColourOver(ToRgb(background), ToRgb(preferred));
  return QColor(chosen.red, chosen.green, chosen.blue);
}

}  // namespace

SpeedTrackWidget::SpeedTrackWidget(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Moves without a button reach the handler too, as they did on the
  // original control; it ignores them unless a drag runs.
  setMouseTracking(true);
}

void SpeedTrackWidget::SetState(float barWidthTwips, const QString& readout) {
  const bool changed = barWidthTwips != barWidth_ || readout != readout_;
  barWidth_ = barWidthTwips;
  readout_ = readout;
  update();
  if (changed && QAccessible::isActive()) {
    QAccessibleValueChangeEvent event(this, Interval());
    QAccessible::updateAccessibility(&event);
  }
}

int SpeedTrackWidget::Interval() const { return IntervalForBarWidth(barWidth_); }

void SpeedTrackWidget::SetIntervalFromReader(int milliseconds) {
  if (form_ == nullptr) return;
  const int clamped = std::clamp(milliseconds, int{kMinInterval}, int{kMaxInterval});
  form_->picSpeed_MouseMove(MouseButtons::kMiddle, ShiftKeys::kNone,
                            PositionForStoredSpeed(static_cast<std::int16_t>(clamped)), 0.0f);
}

float SpeedTrackWidget::XInTwips(const QMouseEvent& event) const {
  return static_cast<float>((event.position().x() - kBorder) * kTwips);
}

float SpeedTrackWidget::YInTwips(const QMouseEvent& event) const {
  return static_cast<float>((event.position().y() - kBorder) * kTwips);
}

void SpeedTrackWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect outer = rect();
  painter.fillRect(outer, palette().color(QPalette::Base));
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(outer.adjusted(0, 0, -1, -1));

  const QRectF inner = QRectF(outer).adjusted(kBorder, kBorder, -kBorder, -kBorder);
  const ControlEntry* bar = EntryFor(ControlRole::kSpeedBar);
  const ControlEntry* label = EntryFor(ControlRole::kSpeedReadout);
  const double barHeight = bar != nullptr ? Pixels(bar->height) : inner.height();
  const double dpr = devicePixelRatioF();
  // At least one device pixel: at 1 ms the bar is 1 twip wide.
  const double barWidth = BarDevicePixels(barWidth_, dpr / kTwips) / dpr;
  const QRectF barRect(inner.left(), inner.top(), barWidth, barHeight);
  const QColor barColour = palette().color(QPalette::Highlight);
  const QColor trackColour = palette().color(QPalette::Base);
  painter.fillRect(barRect, barColour);

  if (label != nullptr) {
    // The readout lies over the bar and the track: each part is drawn in the
    // colour that reads over what it covers.
    const QRectF textRect(inner.left() + Pixels(label->left), inner.top() + Pixels(label->top),
                          Pixels(label->width), Pixels(label->height));
    painter.setFont(font());
    painter.setClipRect(barRect);
    painter.setPen(ReadoutColour(barColour, palette().color(QPalette::HighlightedText)));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, readout_);
    painter.setClipRegion(QRegion(inner.toRect()).subtracted(QRegion(barRect.toAlignedRect())));
    painter.setPen(ReadoutColour(trackColour, palette().color(QPalette::Text)));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, readout_);
  }
  if (hasFocus()) {
    // Two pixels in the text colour, over the border: it shows against the
    // bar and the bare track alike, in light and dark palettes.
    painter.setClipping(false);
    QPen pen(palette().color(QPalette::Text), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(outer).adjusted(1, 1, -1, -1));
  }
}

void SpeedTrackWidget::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  // Qt keeps delivering moves and the release to this widget until the last
  // button is up, also outside it: the grab the drag needs.
  if (form_ != nullptr) {
    form_->picSpeed_MouseDown(ButtonBits(event->button()), ShiftBits(event->modifiers()),
                              XInTwips(*event), YInTwips(*event));
  }
}

void SpeedTrackWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void SpeedTrackWidget::mouseMoveEvent(QMouseEvent* event) {
  if (form_ != nullptr) {
    form_->picSpeed_MouseMove(ButtonBits(event->buttons()), ShiftBits(event->modifiers()),
                              XInTwips(*event), YInTwips(*event));
  }
}

void SpeedTrackWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (form_ != nullptr) {
    form_->picSpeed_MouseUp(ButtonBits(event->button()), ShiftBits(event->modifiers()),
                            XInTwips(*event), YInTwips(*event));
  }
}

void SpeedTrackWidget::keyPressEvent(QKeyEvent* event) {
  const std::optional<VirtualKey> keyCode = SliderKey(event->key());
  if (!keyCode || form_ == nullptr) {
    QWidget::keyPressEvent(event);  // Tab and the rest keep their usual meaning
    return;
  }
  form_->picSpeed_KeyDown(*keyCode, ShiftBits(event->modifiers()));
}

}  // namespace stampix
