#include "platform/qt/title_label_painter.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <cmath>
#include <ostream>
#include <string>

namespace stampix {
namespace {

QGuiApplication& Application() {
  static int argc = 1;
  static char name[] = "title_label_painter_test";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
  return app;
}

// The label as one full draw makes it: the backing, then the text laid out
// and centred by QPainter.
QImage DrawnInFull(const QFont& font, double scale, const QString& text, bool translucent) {
  const QFontMetrics metrics(font);
  const int padding = std::max(2, static_cast<int>(std::lround(4 * scale)));
  QImage image(metrics.horizontalAdvance(text) + 3 * padding, metrics.height() + padding,
               translucent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  image.fill(translucent ? Qt::transparent : QColor::fromRgb(0xFF8A8A8A));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const double edge = std::max(1.0, std::round(scale));
  if (translucent) {
    painter.setRenderHint(QPainter::Antialiasing);
    QColor backing = QColor::fromRgb(0xFF202020);
    backing.setAlpha(235);
    painter.setPen(QPen(QColor::fromRgb(0xFF8A8A8A), edge));
    painter.setBrush(backing);
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2),
                            4 * scale, 4 * scale);
  } else {
    painter.fillRect(QRectF(image.rect()).adjusted(edge, edge, -edge, -edge),
                     QColor::fromRgb(0xFF202020));
  }
  painter.setFont(font);
  painter.setPen(QColor::fromRgb(0xFFF2F2F2));
  painter.drawText(image.rect(), Qt::AlignCenter, text);
  return image;
}

struct Look {
  double scale;
  bool translucent;
};
void PrintTo(const Look& look, std::ostream* out) {
  *out << (look.translucent ? "translucent" : "opaque") << " at " << look.scale;
}

class TitleLabelPainterTest : public ::testing::TestWithParam<Look> {
 protected:
  void SetUp() override {
    Application();
    font_ = QFont();  // one made before the application has no font database behind it
    font_.setPixelSize(static_cast<int>(std::lround(13 * GetParam().scale)));
  }
  QFont font_;
};

// Every text, from the cache or drawn in full, looks as a full draw does.
TEST_P(TitleLabelPainterTest, SamePixelsAsAFullDraw) {
  const auto [scale, translucent] = GetParam();
  TitleLabelPainter painter(font_, scale);
  for (const char16_t* text :
       {u"21:05:07", u"09:41:58 PM", u"1:11:11", u"Fri 01/01/2027 21:05:07.42", u"AVAV To Wa ffi",
        u"21\u664205\u5206", u"e\u0301t\u00e9", u"21:05 \U0001F551", u"x"}) {
    const QString qtext = QString::fromStdU16String(text);
    const QImage expected = DrawnInFull(font_, scale, qtext, translucent);
    const QImage painted = painter.Paint(qtext, translucent);
    EXPECT_EQ(painter.SizeFor(qtext), expected.size()) << qtext.toStdString();
    EXPECT_TRUE(painted == expected) << "pixels differ for " << qtext.toStdString();
  }
}

// A minute of times, each drawn over the last: set from glyphs looked up
// once, none laid out, and none keeps a trace of the time before it.
TEST_P(TitleLabelPainterTest, TimesNeedNoTextLayout) {
  const auto [scale, translucent] = GetParam();
  TitleLabelPainter painter(font_, scale);
  for (int second = 0; second < 60; ++second) {
    const QString text = QStringLiteral("21:05:%1").arg(second, 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(painter.Paint(text, translucent) == DrawnInFull(font_, scale, text, translucent))
        << "pixels differ for " << text.toStdString();
  }
  EXPECT_EQ(painter.fullLayouts(), 0U);
  // A character of no single glyph (a surrogate pair) takes the full draw.
  static_cast<void>(painter.Paint(QString::fromStdU16String(u"21:05 \U0001F551"), translucent));
  EXPECT_EQ(painter.fullLayouts(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Looks, TitleLabelPainterTest,
                         ::testing::Values(Look{1.0, false}, Look{1.0, true}, Look{2.0, false},
                                           Look{2.0, true}, Look{1.5, true}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                           return std::string(info.param.translucent ? "argb" : "rgb") + "_x" +
                                  std::to_string(static_cast<int>(info.param.scale * 10));
                         });

}  // namespace
}  // namespace stampix
