#pragma once

#include <string_view>

namespace stampix {

// How this instance runs its icon.
enum class IconMode {
  kIcon,
  kNoIconAsked,   // "/noicon" on the command line
  kNoIconNoTray,  // no notification area at start: runs as with "/noicon"
};

// True unless the command line holds "/noicon", exact case, anywhere: the one
// place the user's command line decides the icon.
bool ShowIconFor(std::u16string_view commandLine);

}  // namespace stampix
