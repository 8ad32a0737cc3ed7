#pragma once

#include <QWidget>
#include <functional>

namespace stampix {

class Form1;

// The stamping-speed track: draws the track, the bar and the readout, and
// hands mouse and arrow-key events to Form1's speed handlers in twips.
class SpeedTrackWidget final : public QWidget {
 public:
  explicit SpeedTrackWidget(QWidget* parent);

  void Bind(Form1* form) { form_ = form; }
  // Bar width in twips and the readout, as Form1 holds them.
  void SetState(float barWidthTwips, const QString& readout);

  // What a screen reader is told: the interval the bar stands for, in ms,
  // and the readout.
  int Interval() const;
  const QString& Readout() const { return readout_; }
  // A screen reader sets the interval: placed as start-up places it.
  void SetIntervalFromReader(int milliseconds);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  float XInTwips(const QMouseEvent& event) const;
  float YInTwips(const QMouseEvent& event) const;

  Form1* form_ = nullptr;
  float barWidth_ = 975.0f;
  QString readout_;
};

}  // namespace stampix
