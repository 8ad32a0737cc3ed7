#pragma once

#include <string_view>

namespace stampix {

// True for an empty caption and for one of white space only: written into a
// title bar it would leave the window without a name.
bool IsBlankCaption(std::u16string_view caption);

}  // namespace stampix
