/*
 * Creates the fonts for one DPI on demand and keeps them. FontFor returns the default font for an
 * empty name, then looks for an equal earlier choice, and only then creates a font. The returned
 * handles stay owned by ControlFonts, so they must not be used after it is destroyed.
 */
#include "platform/win32/control_fonts.h"

#include <string>

#include "platform/win32/dpi.h"
#include "platform/win32/wide_text.h"

namespace stampix::win32 {
namespace {

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Returning 0 stops the enumeration, as one match is enough.
  return 0;
}

// Compares all the fields that FontFor passes to CreateFontW; a field used there but left out here
// would make different choices share a font.
bool SameFont(const FontChoice& a, const FontChoice& b) {
  return a.name == b.name && a.sizePt == b.sizePt && a.bold == b.bold && a.charset == b.charset &&
         a.weight == b.weight && a.family == b.family;
}

UniqueFont MessageFont(UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    return UniqueFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
  }
  // The metrics come for the system DPI; scale to the window's.
  const WindowDc screen(nullptr);
  const int systemDpi = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
  if (systemDpi > 0) {
    // A height of -12 at a system DPI of 96 becomes -18 for a window at 144.
    metrics.lfMessageFont.lfHeight =
        ::MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), systemDpi);
  }
  return UniqueFont(::CreateFontIndirectW(&metrics.lfMessageFont));
}

}  // namespace

bool FontFamilyInstalled(std::wstring_view family, BYTE charset) {
  LOGFONTW query{};
  query.lfCharSet = charset;
  // copy adds no terminator; the zeroed query supplies it, since at most LF_FACESIZE - 1
  // characters are written.
  family.copy(query.lfFaceName, LF_FACESIZE - 1);
  const WindowDc screen(nullptr);
  bool found = false;
  ::EnumFontFamiliesExW(screen.get(), &query, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

ControlFonts::ControlFonts(UINT dpi) : dpi_(dpi), defaultFont_(MessageFont(dpi)) {}

HFONT ControlFonts::FontFor(const FontChoice& item) {
  if (item.name.empty()) return DefaultFont();
  for (const Entry& entry : fonts_) {
    if (SameFont(entry.item, item)) return entry.font.get();
  }
  const std::wstring face = ToWide(item.name);
  // The bold flag overrides the item's own weight.
  const int weight = item.bold ? FW_BOLD : item.weight;
  // The family tells the font mapper what to take when the face is missing.
  const DWORD family = item.family == FontFamily::kSerif       ? FF_ROMAN
                       : item.family == FontFamily::kSansSerif ? FF_SWISS
                                                               : FF_DONTCARE;
  UniqueFont font(::CreateFontW(PointsToFontHeight(item.sizePt, dpi_), 0, 0, 0, weight, FALSE,
                                FALSE, FALSE, static_cast<DWORD>(item.charset), OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | family,
                                face.c_str()));
  // A failure is not stored, so the next request for this item tries again.
  if (!font) return DefaultFont();
  // Growth of the vector moves the owners but leaves the HFONT values handed out earlier
  // unchanged.
  fonts_.push_back(Entry{item, std::move(font)});
  return fonts_.back().font.get();
}

}  // namespace stampix::win32
