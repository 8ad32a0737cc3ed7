#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "tray/tray_events.h"

namespace stampix {

// The values Form1's handlers take. Each keeps the number the Windows
// toolkit gives it (a key code is the virtual-key code), so the Win32 binding converts with a cast
// and other bindings map their own events onto these names. A value without a name here is legal
// and means what Windows means by it; the handlers ignore what they do not know.

// The tray's clicks live with the notification area, its menu items with
// the tray code.

// A key's virtual-key code: picSpeed_KeyDown's KeyCode.
enum class VirtualKey : std::int16_t {
  kReturn = 13,    // VK_RETURN
  kPageUp = 33,    // VK_PRIOR
  kPageDown = 34,  // VK_NEXT
  kEnd = 35,       // VK_END
  kHome = 36,      // VK_HOME
  kLeft = 37,      // VK_LEFT
  kUp = 38,        // VK_UP
  kRight = 39,     // VK_RIGHT
  kDown = 40,      // VK_DOWN
  kDelete = 46,    // VK_DELETE
};

// A typed character's code: txtRemove_KeyPress's KeyAscii. Any other value is
// that character; the handler sets kNone to swallow the key.
enum class KeyChar : std::int16_t {
  kNone = 0,
  kReturn = 13,
};

// The mouse buttons held or changed: the picSpeed handlers' Button.
enum class MouseButtons : std::int16_t {
  kNone = 0,
  kLeft = 1,
  kRight = 2,
  kMiddle = 4,
};

// The modifier keys held: the picSpeed handlers' Shift.
enum class ShiftKeys : std::int16_t {
  kNone = 0,
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
};

// Where a close request comes from: Form_QueryUnload's UnloadMode.
enum class UnloadMode : std::int16_t {
  kControlMenu = 0,  // the window's own close command
  kCode = 1,         // the program itself (the menu's "E&xit")
  kSessionEnd = 2,   // logging off or shutting down
  kTaskManager = 3,  // another program asked
};

// btnRemove(Index).
enum class RuleButton : std::int16_t {
  kAdd = 0,
  kDelete = 1,
  kMoveUp = 2,
  kMoveDown = 3,
};
inline constexpr std::array kRuleButtons{RuleButton::kAdd, RuleButton::kDelete, RuleButton::kMoveUp,
                                         RuleButton::kMoveDown};

// The position of an array member or a menu item, for indexing a binding's
// own arrays of controls.
template <typename E>
constexpr std::size_t IndexOf(E value) {
  return static_cast<std::size_t>(value);
}

// MouseButtons and ShiftKeys are bit sets.
template <typename E>
concept BitSet = std::is_same_v<E, MouseButtons> || std::is_same_v<E, ShiftKeys>;

template <BitSet E>
constexpr E operator|(E a, E b) {
  return static_cast<E>(static_cast<std::underlying_type_t<E>>(a) |
                        static_cast<std::underlying_type_t<E>>(b));
}

template <BitSet E>
constexpr E operator&(E a, E b) {
  return static_cast<E>(static_cast<std::underlying_type_t<E>>(a) &
                        static_cast<std::underlying_type_t<E>>(b));
}

template <BitSet E>
constexpr E operator~(E a) {
  return static_cast<E>(~static_cast<std::underlying_type_t<E>>(a));
}

template <BitSet E>
constexpr E& operator|=(E& a, E b) {
  return a = a | b;
}

template <BitSet E>
constexpr E& operator&=(E& a, E b) {
  return a = a & b;
}

}  // namespace stampix
