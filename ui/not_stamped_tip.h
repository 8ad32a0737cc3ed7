#pragma once

#include <string>
#include <string_view>

#include "core/tracker/title_tracker.h"

namespace stampix {

// The tray tip while the window in front cannot be stamped: "Not stamped:
// <program>", with " (runs as administrator)" when the system refused the
// write for its rights. Without a program name, "Not stamped".
std::u16string NotStampedTip(NotStampedReason reason, std::u16string_view program);

}  // namespace stampix
