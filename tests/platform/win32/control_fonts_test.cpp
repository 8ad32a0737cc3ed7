/*
 * Looks up controls by name, creates their fonts through ControlFonts and asks GDI which font
 * family each one was requested with.
 */
#include "platform/win32/control_fonts.h"

#include <gtest/gtest.h>

#include "platform/win32/windows_api.h"
#include "ui/layout.h"

namespace stampix::win32 {
namespace {

// The font mapper substitutes a missing face by the family asked for with it.
TEST(ControlFontsTest, NamedFontsAreAskedForWithTheirFamily) {
  struct Case {
    const char* control;
    BYTE family;
  };
  const Case cases[] = {{"lblHelp(0)", FF_ROMAN},
                        {"lblHelp(3)", FF_ROMAN},
                        {"lblHelp(2)", FF_SWISS},
                        {"txtFormat", FF_SWISS}};
  ControlFonts fonts(96);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    const ControlEntry* entry = FindControl(c.control);
    ASSERT_NE(entry, nullptr);
    HFONT font = fonts.FontFor(entry->font);
    // The fallback font would make the family check meaningless, so it is ruled out first.
    ASSERT_NE(font, fonts.DefaultFont());
    LOGFONTW asked{};
    ASSERT_GT(::GetObjectW(font, sizeof(asked), &asked), 0);
    // The high four bits hold the family; the low ones hold the pitch and are masked off.
    EXPECT_EQ(asked.lfPitchAndFamily & 0xF0, c.family);
  }
}

}  // namespace
}  // namespace stampix::win32
