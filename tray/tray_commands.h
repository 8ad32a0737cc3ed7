#pragma once

#include <cstdint>

namespace stampix {

inline constexpr std::int32_t kMouseLeftDown = 513;    // WM_LBUTTONDOWN
inline constexpr std::int32_t kMouseLeftUp = 514;      // WM_LBUTTONUP
inline constexpr std::int32_t kMouseLeftDouble = 515;  // WM_LBUTTONDBLCLK
inline constexpr std::int32_t kMouseRightDown = 516;   // WM_RBUTTONDOWN

enum class TrayCommand {
  kNone,
  kSwitchStamping,           // left press
  kToggleWindowAndStamping,  // left double click: no release of the target
  kPopUpMenu,                // right press
};

// What a tray callback asks for; anything but identifier 100 is kNone.
TrayCommand TrayCommandFor(std::int32_t identifier, std::int32_t mouseMessage);

enum class MenuCommand { kNone, kSwitchStamping, kToggleWindow, kExit };

// mnuMenu(0) "&Disable", (1) "&Options", (2) "E&xit".
MenuCommand MenuCommandFor(std::int16_t index);

}  // namespace stampix
