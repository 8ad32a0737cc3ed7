/*
 * Builds the tray menu's entries afresh from the state passed in. The first three captions come
 * from the layout table; a separator and two more entries follow when the platform offers at least
 * one of the extra features.
 */
#include "ui/tray_menu.h"

#include "ui/layout.h"

namespace stampix {

std::u16string DontStampCaption(std::u16string_view program) {
  std::u16string caption = u"Don't stamp ";
  for (const char16_t c : program) {
    // A single ampersand would mark an access key in the menu, so "R&D" becomes "R&&D".
    if (c == u'&') caption += u'&';
    caption += c;
  }
  return caption;
}

std::vector<PopUpMenuItem> TrayMenuItems(const TrayMenuState& state) {
  std::vector<PopUpMenuItem> items;
  for (const char* name : {"mnuMenu(0)", "mnuMenu(1)", "mnuMenu(2)"}) {
    const ControlEntry* item = FindControl(name);
    items.push_back({.caption = item != nullptr ? std::u16string(item->caption) : u""});
  }
  items[0].checkable = true;
  items[0].checked = state.disableChecked;
  if (!state.canSkip && !state.canStartAtLogin) return items;

  PopUpMenuItem separator;
  separator.separator = true;
  items.push_back(separator);
  // Both extra entries keep their places, so that their indices never move.
  const bool hasProgram = state.canSkip && !state.programInFront.empty();
  // With no program to name, the entry stays as a disabled, unchecked line with a general caption,
  // even if programSkipped is set.
  items.push_back({.caption = hasProgram ? DontStampCaption(state.programInFront)
                                         : std::u16string(u"Don't stamp this program"),
                   .checkable = true,
                   .checked = hasProgram && state.programSkipped,
                   .enabled = hasProgram});
  items.push_back({.caption = u"Start at &login",
                   .checkable = true,
                   .checked = state.canStartAtLogin && state.startsAtLogin,
                   .enabled = state.canStartAtLogin});
  return items;
}

}  // namespace stampix
