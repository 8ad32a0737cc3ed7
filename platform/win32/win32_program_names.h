#pragma once

#include <string>

#include "core/skip/program_names.h"

namespace stampix::win32 {

// A window's program is the file name of its process's image ("obs64.exe"),
// from QueryFullProcessImageNameW. The shell's taskbar and tray windows have
// none: a click on the tray brings them to the front, and they are not what
// the user means.
class Win32ProgramNames final : public ProgramNames {
 public:
  std::u16string ProgramOf(WindowHandle window) override;
};

// The file name part of a full Windows path.
std::u16string FileNameOf(std::u16string_view path);

}  // namespace stampix::win32
