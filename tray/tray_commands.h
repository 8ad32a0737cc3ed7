#pragma once

#include <cstdint>

#include "tray/tray_events.h"

namespace stampix {

enum class TrayCommand {
  kNone,
  kSwitchStamping,           // left press
  kToggleWindowAndStamping,  // left double click: no release of the target
  kPopUpMenu,                // right press
};

// What a tray callback asks for; anything but identifier 100 is kNone.
TrayCommand TrayCommandFor(std::int32_t identifier, TrayMouseMessage mouseMessage);

enum class MenuCommand { kNone, kSwitchStamping, kToggleWindow, kExit };

// The tray menu's items "&Disable", "&Options", "E&xit", top to bottom;
// kNone for a value that names no item.
MenuCommand MenuCommandFor(MenuItem item);

}  // namespace stampix
