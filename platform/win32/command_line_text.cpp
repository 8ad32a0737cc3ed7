#include "platform/win32/command_line_text.h"

#include "platform/win32/wide_text.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {

std::u16string ArgumentText(std::wstring_view commandLine) {
  std::size_t at = 0;
  // The program's path ends at the closing quote or at the first blank, as
  // CommandLineToArgvW reads it; paths hold no quotes.
  if (!commandLine.empty() && commandLine[0] == L'"') {
    const std::size_t close = commandLine.find(L'"', 1);
    at = close == std::wstring_view::npos ? commandLine.size() : close + 1;
  } else {
    while (at < commandLine.size() && commandLine[at] != L' ' && commandLine[at] != L'\t') ++at;
  }
  while (at < commandLine.size() && (commandLine[at] == L' ' || commandLine[at] == L'\t')) ++at;
  return FromWide(commandLine.substr(at));
}

std::vector<std::u16string> ArgumentList(std::wstring_view commandLine) {
  std::vector<std::u16string> arguments;
  const std::wstring text(commandLine);
  int count = 0;
  LPWSTR* argv = ::CommandLineToArgvW(text.c_str(), &count);
  if (argv == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(FromWide(argv[i]));
  ::LocalFree(argv);
  return arguments;
}

}  // namespace stampix::win32
