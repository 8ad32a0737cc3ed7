/*
 * Checks how a window leads to the name of its program. Windows of the shell itself give an empty
 * name, a Store app's frame gives the name of the app inside it, and other windows give the name
 * of their own process. The rules see windows only through WindowFacts, so a small made-up tree
 * stands in for the desktop and also counts how often a process has to be looked up.
 */
#include "platform/win32/win32_program_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace stampix::win32 {
namespace {

// For most rows the class name alone decides. CoreWindow is shared by shell and apps, so there the
// process image decides too, compared without case.
TEST(ShellSurface, TheShellsOwnWindowsAreKnownByClassAndProcess) {
  const struct {
    const wchar_t* className;
    const char16_t* image;
    bool shell;
  } cases[] = {
      {L"Shell_TrayWnd", u"explorer.exe", true},
      {L"Shell_SecondaryTrayWnd", u"explorer.exe", true},
      {L"NotifyIconOverflowWindow", u"explorer.exe", true},
      {L"TopLevelWindowForOverflowXamlIsland", u"explorer.exe", true},
      {L"XamlExplorerHostIslandWindow", u"explorer.exe", true},
      {L"Progman", u"explorer.exe", true},
      {L"WorkerW", u"explorer.exe", true},
      // Start and Search are CoreWindows of shell processes, in any case.
      {L"Windows.UI.Core.CoreWindow", u"SearchHost.exe", true},
      {L"Windows.UI.Core.CoreWindow", u"StartMenuExperienceHost.exe", true},
      {L"Windows.UI.Core.CoreWindow", u"EXPLORER.EXE", true},
      // A Store app's CoreWindow is the app's.
      {L"Windows.UI.Core.CoreWindow", u"Calculator.exe", false},
      {L"ApplicationFrameWindow", u"ApplicationFrameHost.exe", false},
      // File Explorer's folder windows are where the user works.
      {L"CabinetWClass", u"explorer.exe", false},
      {L"Notepad", u"notepad.exe", false},
      // Exact class names only.
      {L"Shell_TrayWndX", u"explorer.exe", false},
      {L"", u"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsShellSurface(c.className, c.image), c.shell)
        << std::string(c.className, c.className + wcslen(c.className));
  }
}

// A made-up window tree: handles are small numbers.
class FakeWindowFacts final : public WindowFacts {
 public:
  // The tests fill this by position: class, image, children.
  struct Window {
    std::wstring className;
    std::u16string image;
    std::vector<HWND> children;
  };
  std::map<HWND, Window> windows;
  // Mutable because ImageOf is const in the interface; only the last test reads it.
  mutable int imageLookups = 0;

  std::wstring ClassOf(HWND window) const override { return Find(window).className; }
  std::u16string ImageOf(HWND window) const override {
    ++imageLookups;
    return Find(window).image;
  }
  std::vector<HWND> ChildrenOf(HWND window) const override { return Find(window).children; }

 private:
  const Window& Find(HWND window) const {
    // Static, so the reference returned for an unknown handle stays valid after the call. Such a
    // window has an empty class, an empty image and no children.
    static const Window none;
    const auto found = windows.find(window);
    return found != windows.end() ? found->second : none;
  }
};

// Serves only as a key of the fake's map; the number names no real window.
HWND Handle(std::uintptr_t n) { return reinterpret_cast<HWND>(n); }

// In the first frame the title bar window comes before the app and belongs to the host process.
// The search must therefore go by the CoreWindow class and not take the first child.
TEST(ProgramOfWindow, AStoreAppIsNamedByTheAppItsFrameHosts) {
  FakeWindowFacts facts;
  facts.windows[Handle(1)] = {
      L"ApplicationFrameWindow", u"ApplicationFrameHost.exe", {Handle(2), Handle(3)}};
  facts.windows[Handle(2)] = {L"ApplicationFrameTitleBarWindow", u"ApplicationFrameHost.exe", {}};
  facts.windows[Handle(3)] = {L"Windows.UI.Core.CoreWindow", u"CalculatorApp.exe", {}};
  facts.windows[Handle(4)] = {L"ApplicationFrameWindow", u"ApplicationFrameHost.exe", {Handle(5)}};
  facts.windows[Handle(5)] = {L"Windows.UI.Core.CoreWindow", u"Photos.exe", {}};
  EXPECT_EQ(ProgramOfWindow(Handle(1), facts), u"CalculatorApp.exe");
  EXPECT_EQ(ProgramOfWindow(Handle(4), facts), u"Photos.exe");
}

// With no CoreWindow among the children, the frame's own process is the best answer left, and the
// name is not empty.
TEST(ProgramOfWindow, AFrameWithoutItsAppKeepsTheHostsName) {
  // A suspended app's CoreWindow leaves the frame.
  FakeWindowFacts facts;
  facts.windows[Handle(1)] = {L"ApplicationFrameWindow", u"ApplicationFrameHost.exe", {Handle(2)}};
  facts.windows[Handle(2)] = {L"ApplicationFrameTitleBarWindow", u"ApplicationFrameHost.exe", {}};
  EXPECT_EQ(ProgramOfWindow(Handle(1), facts), u"ApplicationFrameHost.exe");
}

// The CoreWindow under Notepad is a trap: looking into children of anything but a frame would
// answer Other.exe. Windows 3 and 4 cover both ways of being a shell surface, by class alone and
// by class with process.
TEST(ProgramOfWindow, OrdinaryWindowsAreNamedByTheirProcessAndShellSurfacesNotAtAll) {
  FakeWindowFacts facts;
  // An ordinary program's children are not looked at.
  facts.windows[Handle(1)] = {L"Notepad", u"notepad.exe", {Handle(2)}};
  facts.windows[Handle(2)] = {L"Windows.UI.Core.CoreWindow", u"Other.exe", {}};
  facts.windows[Handle(3)] = {L"TopLevelWindowForOverflowXamlIsland", u"explorer.exe", {}};
  facts.windows[Handle(4)] = {L"Windows.UI.Core.CoreWindow", u"SearchHost.exe", {}};
  EXPECT_EQ(ProgramOfWindow(Handle(1), facts), u"notepad.exe");
  EXPECT_EQ(ProgramOfWindow(Handle(3), facts), u"");
  EXPECT_EQ(ProgramOfWindow(Handle(4), facts), u"");
}

// Asking for a window's process is kept for the one class that needs it. The counter adds up over
// both calls, so the order matters: still 0 after Notepad, 1 after the CoreWindow.
TEST(ShellSurface, OnlyACoreWindowCostsAProcessLookup) {
  FakeWindowFacts facts;
  facts.windows[Handle(1)] = {L"Notepad", u"notepad.exe", {}};
  facts.windows[Handle(2)] = {L"Windows.UI.Core.CoreWindow", u"StartMenuExperienceHost.exe", {}};
  EXPECT_FALSE(IsShellSurface(Handle(1), facts));
  EXPECT_EQ(facts.imageLookups, 0);
  EXPECT_TRUE(IsShellSurface(Handle(2), facts));
  EXPECT_EQ(facts.imageLookups, 1);
}

}  // namespace
}  // namespace stampix::win32
