/*
 * Translates tray callbacks and menu positions into commands without touching state; Form1 carries
 * the commands out.
 */
#include "tray/tray_commands.h"

#include "platform/notify_area.h"

namespace stampix {

TrayCommand TrayCommandFor(std::int32_t identifier, TrayMouseMessage mouseMessage) {
  if (identifier != static_cast<std::int32_t>(kTrayIconId)) return TrayCommand::kNone;
  switch (mouseMessage) {
    case TrayMouseMessage::kLeftButtonDown:
      return TrayCommand::kSwitchStamping;
    case TrayMouseMessage::kLeftButtonDoubleClick:
      return TrayCommand::kToggleWindowAndStamping;
    case TrayMouseMessage::kRightButtonDown:
      return TrayCommand::kPopUpMenu;
    // Button releases land here too, so a click acts once, on its press.
    default:
      return TrayCommand::kNone;
  }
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
