#include "platform/qt/title_label_painter.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace stampix {
namespace {

// Light text on its own dark backing: legible on light and dark title bars
// alike (contrast about 15:1, and over 10:1 where the backing lets some of
// a light bar through). The backing's grey edge sets it off from a dark
// bar, its dark fill from a light one.
constexpr QRgb kBacking = 0xFF202020;
constexpr QRgb kEdge = 0xFF8A8A8A;
constexpr QRgb kText = 0xFFF2F2F2;
// Where a compositor blends it: rounded, and a little translucent.
constexpr int kTranslucentAlpha = 235;
constexpr double kCornerRadius = 4.0;  // at scale 1

// The glyphs a layout of the text gives, in one run; none when it gives
// more than one run (fonts of their own for some characters).
std::optional<QGlyphRun> OnlyRun(const QFont& font, const QString& text) {
  // Laid out for an image, as the label is drawn: a layout for the screen
  // may take another font engine.
  static const QImage device(1, 1, QImage::Format_RGB32);
  QTextLayout layout(text, font, const_cast<QImage*>(&device));
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.size() != 1) return std::nullopt;
  return runs.front();
}

}  // namespace

TitleLabelPainter::TitleLabelPainter(const QFont& font, double scale) : font_(font), scale_(scale) {
  const QFontMetricsF metrics(font_);
  ascent_ = metrics.ascent();
  lineHeight_ = metrics.ascent() + metrics.descent();
  fontHeight_ = QFontMetrics(font_).height();
}

int TitleLabelPainter::Padding() const {
  return std::max(2, static_cast<int>(std::lround(4 * scale_)));
}

const TitleLabelPainter::Glyph* TitleLabelPainter::GlyphOf(char16_t character) {
  const auto [at, added] = glyphs_.try_emplace(character);
  if (added) {
    const QChar qchar(character);
    // One character, one glyph: no surrogate halves, marks or controls,
    // whose look depends on their neighbours.
    if (!qchar.isSurrogate() && qchar.isPrint() && !qchar.isMark()) {
      const std::optional<QGlyphRun> run = OnlyRun(font_, QString(qchar));
      if (run && run->glyphIndexes().size() == 1) {
        at->second = Glyph{run->glyphIndexes().front(), run->rawFont(),
                           QFontMetricsF(font_).horizontalAdvance(QString(qchar))};
      }
    }
  }
  return at->second ? &*at->second : nullptr;
}

// Whether the two, side by side, are set as each alone at its advance:
// not so where the font kerns them or joins them into one glyph.
bool TitleLabelPainter::PairSetsApart(char16_t left, char16_t right) {
  const std::pair key{left, right};
  if (pairsChecked_.insert(key).second) {
    const Glyph* first = GlyphOf(left);
    const Glyph* second = GlyphOf(right);
    const QString text = QString(QChar(left)) + QChar(right);
    const std::optional<QGlyphRun> run = OnlyRun(font_, text);
    const bool apart =
        first != nullptr && second != nullptr && run && run->glyphIndexes().size() == 2 &&
        run->glyphIndexes()[0] == first->index && run->glyphIndexes()[1] == second->index &&
        run->positions()[1].x() - run->positions()[0].x() == first->advance &&
        QFontMetricsF(font_).horizontalAdvance(text) == first->advance + second->advance;
    if (!apart) pairsJoined_.insert(key);
  }
  return !pairsJoined_.contains(key);
}

std::optional<std::pair<QGlyphRun, double>> TitleLabelPainter::CachedRun(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  QList<quint32> indexes;
  QList<QPointF> positions;
  indexes.reserve(text.size());
  positions.reserve(text.size());
  double x = 0;
  const Glyph* previous = nullptr;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t character = text[i].unicode();
    const Glyph* glyph = GlyphOf(character);
    if (glyph == nullptr) return std::nullopt;
    if (previous != nullptr &&
        (!(glyph->font == previous->font) || !PairSetsApart(text[i - 1].unicode(), character))) {
      return std::nullopt;
    }
    indexes.push_back(glyph->index);
    positions.push_back(QPointF(x, 0));
    x += glyph->advance;
    previous = glyph;
  }
  QGlyphRun run;
  run.setRawFont(previous->font);
  run.setGlyphIndexes(indexes);
  run.setPositions(positions);
  return std::pair{std::move(run), x};
}

QSize TitleLabelPainter::SizeFor(const QString& text) {
  const int padding = Padding();
  int advance = 0;
  if (const auto cached = CachedRun(text)) {
    // As QFontMetrics rounds the text's advance.
    advance = static_cast<int>(std::lround(cached->second));
  } else {
    advance = QFontMetrics(font_).horizontalAdvance(text);
  }
  return {advance + 3 * padding, fontHeight_ + padding};
}

const QImage& TitleLabelPainter::Backing(QSize size, bool translucent) {
  if (backing_.size() == size && backingTranslucent_ == translucent) return backing_;
  QImage image(size, translucent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  image.fill(translucent ? Qt::transparent : QColor::fromRgb(kEdge));
  {
    QPainter painter(&image);
    const double edge = std::max(1.0, std::round(scale_));
    if (translucent) {
      painter.setRenderHint(QPainter::Antialiasing);
      QColor backing = QColor::fromRgb(kBacking);
      backing.setAlpha(kTranslucentAlpha);
      painter.setPen(QPen(QColor::fromRgb(kEdge), edge));
      painter.setBrush(backing);
      const double radius = kCornerRadius * scale_;
      painter.drawRoundedRect(
          QRectF(image.rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2), radius, radius);
    } else {
      painter.fillRect(QRectF(image.rect()).adjusted(edge, edge, -edge, -edge),
                       QColor::fromRgb(kBacking));
    }
  }
  backing_ = image;
  backingTranslucent_ = translucent;
  return backing_;
}

const QImage& TitleLabelPainter::Paint(const QString& text, bool translucent) {
  const QSize size = SizeFor(text);
  const QImage& backing = Backing(size, translucent);
  // One image painted over and over keeps its paint engine, which costs
  // more to make than the label to draw.
  if (canvas_.size() != size || canvas_.format() != backing.format()) {
    canvas_ = QImage(size, backing.format());
  }
  std::memcpy(canvas_.bits(), backing.constBits(), static_cast<std::size_t>(backing.sizeInBytes()));
  QPainter painter(&canvas_);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font_);
  painter.setPen(QColor::fromRgb(kText));
  if (const auto cached = CachedRun(text)) {
    // Where a centred line of text has its baseline.
    const QPointF origin((size.width() - cached->second) / 2,
                         (size.height() - lineHeight_) / 2 + ascent_);
    painter.drawGlyphRun(origin, cached->first);
  } else {
    ++fullLayouts_;
    painter.drawText(canvas_.rect(), Qt::AlignCenter, text);
  }
  return canvas_;
}

}  // namespace stampix
