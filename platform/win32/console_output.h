#pragma once

#include <string_view>

namespace stampix::win32 {

enum class OutputStream { kOut, kErr };

// Writes text to the program's standard output or error: UTF-8 into a
// redirected handle (a pipe or a file), or into the console of the program
// that started us. A GUI program has neither by itself. Returns false when
// nothing could take the text.
bool WriteOutput(OutputStream stream, std::u16string_view text);

}  // namespace stampix::win32
