#pragma once

#include <span>
#include <string>

#include "core/log/log.h"

namespace stampix {

// The log the user asked for: STAMPIX_LOG=debug in the environment
// (environmentValue, null when unset), or --log (also /log) among the
// arguments.
LogLevel RequestedLogLevel(std::span<const std::u16string> arguments, const char* environmentValue);

// Switches the process's log on to sink when the user asked for it; returns
// whether it did. Call before any thread that logs starts.
bool StartLogIfAsked(std::span<const std::u16string> arguments, const char* environmentValue,
                     LogSink& sink);

}  // namespace stampix
