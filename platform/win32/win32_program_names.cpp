#include "platform/win32/win32_program_names.h"

#include <algorithm>
#include <array>

#include "platform/win32/native_handles.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_handle.h"

namespace stampix::win32 {
namespace {

constexpr std::wstring_view kCoreWindowClass = L"Windows.UI.Core.CoreWindow";
constexpr std::wstring_view kFrameClass = L"ApplicationFrameWindow";

// Classes only the shell makes.
constexpr std::array<std::wstring_view, 10> kShellClasses = {
    L"Shell_TrayWnd",
    L"Shell_SecondaryTrayWnd",
    L"NotifyIconOverflowWindow",             // tray overflow, Windows 10
    L"TopLevelWindowForOverflowXamlIsland",  // tray overflow, Windows 11
    L"XamlExplorerHostIslandWindow",         // task switcher and flyouts, Windows 11
    L"MultitaskingViewFrame",                // task switcher, Windows 10
    L"ForegroundStaging",
    L"Progman",
    L"WorkerW",
    L"Shell_InputSwitchTopLevelWindow",  // the keyboard layout flyout
};

// Shell processes whose CoreWindows are Start, Search, the Action Center
// and the like; a Store app's CoreWindow belongs to the app.
constexpr std::array<std::u16string_view, 7> kShellImages = {
    u"explorer.exe",
    u"SearchHost.exe",
    u"SearchApp.exe",
    u"SearchUI.exe",
    u"StartMenuExperienceHost.exe",
    u"ShellExperienceHost.exe",
    u"TextInputHost.exe",
};

bool SameFileName(std::u16string_view a, std::u16string_view b) {
  const auto lower = [](char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
  };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}

}  // namespace

std::wstring SystemWindowFacts::ClassOf(HWND window) const {
  std::array<wchar_t, 256> name{};
  const int length = ::GetClassNameW(window, name.data(), static_cast<int>(name.size()));
  return std::wstring(name.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::u16string SystemWindowFacts::ImageOf(HWND window) const {
  DWORD processId = 0;
  if (::GetWindowThreadProcessId(window, &processId) == 0 || processId == 0) return {};
  const UniqueKernelHandle process(
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) return {};
  std::array<wchar_t, 32768> path{};
  DWORD length = static_cast<DWORD>(path.size());
  if (!::QueryFullProcessImageNameW(process.get(), 0, path.data(), &length)) return {};
  return FileNameOf(FromWide(std::wstring_view(path.data(), length)));
}

std::vector<HWND> SystemWindowFacts::ChildrenOf(HWND window) const {
  std::vector<HWND> children;
  ::EnumChildWindows(window, &CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

bool IsShellSurface(std::wstring_view className, std::u16string_view image) {
  if (std::find(kShellClasses.begin(), kShellClasses.end(), className) != kShellClasses.end()) {
    return true;
  }
  return className == kCoreWindowClass &&
         std::any_of(kShellImages.begin(), kShellImages.end(),
                     [image](std::u16string_view shell) { return SameFileName(shell, image); });
}

bool IsShellSurface(HWND window, const WindowFacts& facts) {
  const std::wstring className = facts.ClassOf(window);
  // The process is looked up only for a class that needs it.
  return IsShellSurface(className, className == kCoreWindowClass ? facts.ImageOf(window) : u"");
}

std::u16string ProgramOfWindow(HWND window, const WindowFacts& facts) {
  const std::wstring className = facts.ClassOf(window);
  const std::u16string image = facts.ImageOf(window);
  if (IsShellSurface(className, image)) return {};
  if (className == kFrameClass) {
    // A suspended or minimized app's CoreWindow leaves the frame; the frame
    // host's name is then all there is.
    for (HWND child : facts.ChildrenOf(window)) {
      if (facts.ClassOf(child) != kCoreWindowClass) continue;
      const std::u16string hosted = facts.ImageOf(child);
      if (!hosted.empty() && !SameFileName(hosted, image)) return hosted;
    }
  }
  return image;
}

std::u16string FileNameOf(std::u16string_view path) {
  // For "C:\a\obs64.exe" the last separator is at 4, so the name starts at 5; a path without one
  // is returned whole.
  const std::size_t slash = path.find_last_of(u"\\/");
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::u16string Win32ProgramNames::ProgramOf(WindowHandle window) {
  const HWND hwnd = ToHwnd(window);
  if (window == 0 || !::IsWindow(hwnd)) return {};
  return ProgramOfWindow(hwnd, SystemWindowFacts());
}

}  // namespace stampix::win32
