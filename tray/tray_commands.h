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

// mnuMenu(0) "&Disable", (1) "&Options", (2) "E&xit"; kNone for a value
// that names no item.
MenuCommand MenuCommandFor(MenuItem item);

}  // namespace stampix
