/*
 * Looks for one switch in the command line's unparsed text.
 */
#include "ui/icon_switch.h"

namespace stampix {

bool ShowIconFor(std::u16string_view commandLine) {
  return commandLine.find(u"/noicon") == std::u16string_view::npos;
}

}  // namespace stampix
