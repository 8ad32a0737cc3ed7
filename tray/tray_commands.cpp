#include "tray/tray_commands.h"

#include "platform/notify_area.h"

namespace stampix {

TrayCommand TrayCommandFor(std::int32_t identifier, std::int32_t mouseMessage) {
  if (identifier != static_cast<std::int32_t>(kTrayIconId)) return TrayCommand::kNone;
  switch (mouseMessage) {
    case kMouseLeftDown:
      return TrayCommand::kSwitchStamping;
    case kMouseLeftDouble:
      return TrayCommand::kToggleWindowAndStamping;
    case kMouseRightDown:
      return TrayCommand::kPopUpMenu;
    default:
      return TrayCommand::kNone;
  }
}

MenuCommand MenuCommandFor(std::int16_t index) {
  switch (index) {
    case 0:
      return MenuCommand::kSwitchStamping;
    case 1:
      return MenuCommand::kToggleWindow;
    case 2:
      return MenuCommand::kExit;
    default:
      return MenuCommand::kNone;
  }
}

}  // namespace stampix
