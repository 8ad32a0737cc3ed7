#include "tray/tray_commands.h"

namespace stampix {

TrayCommand TrayCommandFor(TrayClick click) {
  switch (click) {
    case TrayClick::kLeftPress:
      return TrayCommand::kSwitchStamping;
    case TrayClick::kLeftDoubleClick:
      return TrayCommand::kToggleWindowAndStamping;
    case TrayClick::kRightPress:
      return TrayCommand::kPopUpMenu;
    case TrayClick::kLeftRelease:
      break;
  }
  return TrayCommand::kNone;
}

MenuCommand MenuCommandFor(MenuItem item) {
  switch (item) {
    case MenuItem::kDisable:
      return MenuCommand::kSwitchStamping;
    case MenuItem::kOptions:
      return MenuCommand::kToggleWindow;
    case MenuItem::kExit:
      return MenuCommand::kExit;
    // An enum value cast from an unlisted number is ignored.
    default:
      return MenuCommand::kNone;
  }
}

}  // namespace stampix
