#include "ui/tray_menu.h"

#include "ui/layout.h"

namespace stampix {

std::u16string DontStampCaption(std::u16string_view program) {
  std::u16string caption = u"Don't stamp ";
  for (const char16_t c : program) {
    if (c == u'&') caption += u'&';
    caption += c;
  }
  return caption;
}

std::vector<PopUpMenuItem> TrayMenuItems(const TrayMenuState& state) {
  std::vector<PopUpMenuItem> items;
  const struct {
    const char* name;
    TrayMenuEntry entry;
  } described[] = {{"mnuMenu(0)", TrayMenuEntry::kDisable},
                   {"mnuMenu(1)", TrayMenuEntry::kOptions},
                   {"mnuMenu(2)", TrayMenuEntry::kExit}};
  for (const auto& [name, entry] : described) {
    const ControlEntry* item = FindControl(name);
    items.push_back(
        {.caption = item != nullptr ? std::u16string(item->caption) : u"", .entry = entry});
  }
  items[0].checkable = true;
  items[0].checked = state.disableChecked;
  if (!state.canSkip && !state.canStartAtLogin) return items;

  PopUpMenuItem separator;
  separator.separator = true;
  items.push_back(separator);
  // Both extra entries keep their places, so that the menu's shape never
  // moves under the pointer.
  const bool hasProgram = state.canSkip && !state.programInFront.empty();
  items.push_back({.caption = hasProgram ? DontStampCaption(state.programInFront)
                                         : std::u16string(u"Don't stamp this program"),
                   .entry = TrayMenuEntry::kDontStamp,
                   .checkable = true,
                   .checked = hasProgram && state.programSkipped,
                   .enabled = hasProgram});
  items.push_back({.caption = u"Start at &login",
                   .entry = TrayMenuEntry::kStartAtLogin,
                   .checkable = true,
                   .checked = state.canStartAtLogin && state.startsAtLogin,
                   .enabled = state.canStartAtLogin});
  return items;
}

}  // namespace stampix
