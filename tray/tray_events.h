#pragma once

#include <array>
#include <cstdint>

namespace stampix {

// The tray's input as Form1's handlers take it. The values are those Windows
// gives (the WM_ mouse message of a tray callback, the menu position), so the
// Win32 binding converts with a cast and other bindings map their own events
// onto these names. A value without a name is legal and ignored.

// The mouse message of a tray callback: Msghook1_Message's third value.
enum class TrayMouseMessage : std::int32_t {
  kLeftButtonDown = 513,         // WM_LBUTTONDOWN
  kLeftButtonUp = 514,           // WM_LBUTTONUP
  kLeftButtonDoubleClick = 515,  // WM_LBUTTONDBLCLK
  kRightButtonDown = 516,        // WM_RBUTTONDOWN
};

// mnuMenu(Index): the tray menu's items, top to bottom.
enum class MenuItem : std::int16_t {
  kDisable = 0,
  kOptions = 1,
  kExit = 2,
};
inline constexpr std::array kMenuItems{MenuItem::kDisable, MenuItem::kOptions, MenuItem::kExit};

}  // namespace stampix
