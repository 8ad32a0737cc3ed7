#pragma once

#include <string_view>
#include <vector>

#include "platform/win32/native_handles.h"
#include "ui/layout.h"

namespace stampix::win32 {

// Whether a font family is installed (Marlett is missing on some systems).
bool FontFamilyInstalled(std::wstring_view family, BYTE charset);

// The fonts of the controls at one DPI: the window's default font (the
// system's message font) and one font for each distinct FontChoice asked for.
class ControlFonts {
 public:
  explicit ControlFonts(UINT dpi);

  HFONT DefaultFont() const { return defaultFont_.get(); }
  // The font for item; the default font when item names none.
  HFONT FontFor(const FontChoice& item);

 private:
  struct Entry {
    FontChoice item;
    UniqueFont font;
  };
  UINT dpi_;
  UniqueFont defaultFont_;
  std::vector<Entry> fonts_;
};

}  // namespace stampix::win32
