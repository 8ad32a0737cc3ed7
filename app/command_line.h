#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/composer/surroundings.h"

namespace stampix {

// The arguments joined by single spaces: the command line text for front
// ends whose toolkit hands out an argument list.
std::u16string JoinArguments(std::span<const std::u16string> arguments);

// The outcome of the informational options --help (or /?), --version and
// --compose TEMPLATE [--caption TEXT] [--rule RULE]... [--ampm].
struct CommandLineOutcome {
  bool handled = false;  // false: start the program normally
  int exitCode = 0;      // 0 done, 2 misuse
  std::u16string out;    // for standard output, ends with a newline
  std::u16string err;    // for standard error
};

// arguments exclude the program's own path. Only a first argument of
// --help, /?, --version or --compose is handled; anything else starts the
// program. The front end prints out/err as UTF-8 and exits with exitCode.
CommandLineOutcome RunCommandLine(std::span<const std::u16string> arguments, Surroundings& clock);

std::u16string UsageText();

}  // namespace stampix
