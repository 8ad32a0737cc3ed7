#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stampix::win32 {

// The argument text of a command line as GetCommandLineW gives it: what
// follows the program's own path (quoted or not) and the blanks after it.
std::u16string ArgumentText(std::wstring_view commandLine);

// The arguments one by one, split as CommandLineToArgvW does, without the
// program's own path.
std::vector<std::u16string> ArgumentList(std::wstring_view commandLine);

}  // namespace stampix::win32
