#pragma once

#include <string_view>

namespace stampix {

// True unless the command line holds "/noicon", exact case, anywhere.
bool ShowIconFor(std::u16string_view commandLine);

}  // namespace stampix
