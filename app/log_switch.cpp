/*
 * Decides from the arguments and an environment value how much to log, and installs the caller's
 * sink only when the answer is debug.
 */
#include "app/log_switch.h"

#include <algorithm>

namespace stampix {

LogLevel RequestedLogLevel(std::span<const std::u16string> arguments,
                           const char* environmentValue) {
  const bool switched = std::any_of(arguments.begin(), arguments.end(), [](const auto& argument) {
    return argument == u"--log" || argument == u"/log";
  });
  // An argument wins over the environment, whose value is then not looked at.
  if (switched) return LogLevel::kDebug;
  return environmentValue != nullptr ? LogLevelFrom(environmentValue) : LogLevel::kOff;
}

bool StartLogIfAsked(std::span<const std::u16string> arguments, const char* environmentValue,
                     LogSink& sink) {
  if (RequestedLogLevel(arguments, environmentValue) != LogLevel::kDebug) return false;
  SetLogSink(&sink);
  return true;
}

}  // namespace stampix
