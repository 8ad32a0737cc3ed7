#pragma once

#include "platform/notify_area.h"
#include "tray/tray_events.h"

namespace stampix {

enum class TrayCommand {
  kNone,
  kSwitchStamping,           // left press
  kToggleWindowAndStamping,  // left double click: no release of the target
  kPopUpMenu,                // right press
};

// What a click on the icon asks for; a release asks for nothing.
TrayCommand TrayCommandFor(TrayClick click);

enum class MenuCommand { kNone, kSwitchStamping, kToggleWindow, kExit };

// The tray menu's items "&Disable", "&Options", "E&xit", top to bottom;
// kNone for a value that names no item.
MenuCommand MenuCommandFor(MenuItem item);

}  // namespace stampix
