#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QSize>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace stampix {

// The time label's pixels: its own backing, the text centred on it in the
// desktop's font, antialiased. Drawn once a second, so the work is kept
// off that path: the backing of a size is drawn once, and a text whose
// characters each map to one glyph of the font with no kerning or
// ligature between neighbours (every time and date) is set from glyphs
// and advances looked up once per character, with none of the text
// layout a full draw does. Other texts get that full draw; both give the
// same pixels.
//
// Not thread-safe: used on one thread.
class TitleLabelPainter {
 public:
  // font: with its pixel size set; scale: the desktop's, for the padding,
  // edge and corners.
  TitleLabelPainter(const QFont& font, double scale);

  // The label's size for the text.
  QSize SizeFor(const QString& text);
  // translucent: premultiplied ARGB with rounded corners for a compositor
  // to blend; opaque RGB with square corners otherwise. Valid until the
  // next call.
  const QImage& Paint(const QString& text, bool translucent);

  // How many texts were laid out in full rather than set from the cache.
  std::uint64_t fullLayouts() const { return fullLayouts_; }

 private:
  struct Glyph {
    std::uint32_t index = 0;
    QRawFont font;
    double advance = 0;
  };
  const Glyph* GlyphOf(char16_t character);
  bool PairSetsApart(char16_t left, char16_t right);
  // The text's glyphs with their places from the start of its baseline,
  // and its advance; nullopt when the text needs a full layout.
  std::optional<std::pair<QGlyphRun, double>> CachedRun(const QString& text);
  int Padding() const;
  const QImage& Backing(QSize size, bool translucent);

  QFont font_;
  double scale_;
  double ascent_;
  double lineHeight_;  // ascent and descent, as a text line has it
  int fontHeight_;     // QFontMetrics::height
  std::map<char16_t, std::optional<Glyph>> glyphs_;
  std::set<std::pair<char16_t, char16_t>> pairsChecked_;
  std::set<std::pair<char16_t, char16_t>> pairsJoined_;  // kerned or ligated
  QImage backing_;
  QImage canvas_;  // the label's pixels, drawn over each time
  bool backingTranslucent_ = false;
  std::uint64_t fullLayouts_ = 0;
};

}  // namespace stampix
