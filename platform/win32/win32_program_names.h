#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/skip/program_names.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {

// What naming a window's program needs to know of the window tree: the
// system's answers, or a made-up tree in tests.
class WindowFacts {
 public:
  virtual ~WindowFacts() = default;
  virtual std::wstring ClassOf(HWND window) const = 0;
  // The file name of the image of the window's process; empty when unknown.
  virtual std::u16string ImageOf(HWND window) const = 0;
  virtual std::vector<HWND> ChildrenOf(HWND window) const = 0;
};

class SystemWindowFacts final : public WindowFacts {
 public:
  std::wstring ClassOf(HWND window) const override;
  std::u16string ImageOf(HWND window) const override;
  std::vector<HWND> ChildrenOf(HWND window) const override;
};

// Whether a window of this class in a process of this image is a surface of
// the desktop shell (taskbar, tray and its overflow flyout, desktop, Start,
// Search, task switcher), which a click on the taskbar brings to the front
// and which is not what the user works in. image matters only for classes
// that programs use too.
bool IsShellSurface(std::wstring_view className, std::u16string_view image);
bool IsShellSurface(HWND window, const WindowFacts& facts);

// The program a window belongs to: its process's image file name, except
// that a Store app's frame is named by the app it hosts (the process of its
// Windows.UI.Core.CoreWindow child), not by ApplicationFrameHost.exe, which
// frames them all. Empty for the shell's surfaces.
std::u16string ProgramOfWindow(HWND window, const WindowFacts& facts);

// A window's program is the file name of its process's image ("obs64.exe"),
// from QueryFullProcessImageNameW; see ProgramOfWindow.
class Win32ProgramNames final : public ProgramNames {
 public:
  std::u16string ProgramOf(WindowHandle window) override;
};

// The file name part of a full Windows path.
std::u16string FileNameOf(std::u16string_view path);

}  // namespace stampix::win32
