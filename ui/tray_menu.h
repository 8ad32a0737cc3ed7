#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/form_host.h"

namespace stampix {

// The tray menu: "&Disable", "&Options", "E&xit" as mnuMenu(0..2), then,
// where the platform offers them, a separator and the entries that leave a
// program alone, show the time over its title bar and over title bars at
// all, and start Stampix at login. Each entry is tagged with what choosing
// it does.

struct TrayMenuState {
  bool disableChecked = false;
  // Whether the platform can name programs; the program of the window in
  // front when the menu opened (empty: none) and whether it is skipped.
  bool canSkip = false;
  std::u16string programInFront;
  bool programSkipped = false;
  // Whether the platform can show the time over title bars; whether it does
  // at all, and whether it does over the window in front.
  bool canLabel = false;
  bool labelsOn = true;
  bool labelShown = false;
  // Whether the platform can start Stampix at login, and whether it does.
  bool canStartAtLogin = false;
  bool startsAtLogin = false;
};

std::vector<PopUpMenuItem> TrayMenuItems(const TrayMenuState& state);

// "Don't stamp <program>", the program's own ampersands kept as text.
std::u16string DontStampCaption(std::u16string_view program);
// "Show the time over <program>'s title bar", the same way.
std::u16string TitleLabelCaption(std::u16string_view program);

}  // namespace stampix
