#pragma once

#include <array>
#include <cstdint>

namespace stampix {

// The tray menu's own items, top to bottom, by their position.
enum class MenuItem : std::int16_t {
  kDisable = 0,
  kOptions = 1,
  kExit = 2,
};
inline constexpr std::array kMenuItems{MenuItem::kDisable, MenuItem::kOptions, MenuItem::kExit};

}  // namespace stampix
