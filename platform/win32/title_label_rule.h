#pragma once

#include <optional>
#include <string_view>

#include "platform/win32/windows_api.h"

namespace stampix::win32 {

// What a window says about its title bar, read once per look.
struct TitleBarFacts {
  std::wstring_view className;
  DWORD style = 0;
  DWORD exStyle = 0;
  bool owned = false;         // has an owner window
  bool shellSurface = false;  // see IsShellSurface
  // Client area top minus window top, in screen pixels.
  int clientTopInset = 0;
  // SM_CYCAPTION at the window's DPI.
  int captionHeight = 0;
};

enum class TitleBarKind {
  kNotAProgramWindow,  // menus, tooltips, child and tool windows, the shell
  kSystemDrawn,        // the stamped caption is seen there already
  kOwnDrawn,           // the program draws its title bar: a label is wanted
};

// Whether a window draws its own title bar: no caption style, a client area
// reaching over where the caption would be (a frame extended with DWM), or a
// class known to draw its own.
TitleBarKind TitleBarOf(const TitleBarFacts& facts);

// What a window shows of itself, read once per look, in screen pixels.
struct WindowViewFacts {
  bool visible = false;
  bool minimised = false;
  bool maximised = false;
  // Hidden by DWM: on another virtual desktop, or a suspended store app.
  bool cloaked = false;
  RECT window{};
  std::optional<RECT> monitor;  // the one it is on; none where it is on none
};

// Whether a label over the window would be seen beside it: not while it is
// hidden, minimised, cloaked or full screen (covering its whole monitor, as
// a browser or a video player does). A maximised window that covers its
// monitor, where the taskbar hides itself, keeps its title bar.
bool LabelWindowInView(const WindowViewFacts& facts);

// How a window scales itself, as far as the system says.
enum class DpiScaling {
  kUnknown,     // the system cannot tell (before Windows 10 1607)
  kPerMonitor,  // it follows each monitor's DPI itself
  kStretched,   // drawn at 96 or at the system's DPI, stretched to the monitor's
};

// The DPI of the window's pixels on screen, which the label's size and
// font follow: the system stretches a window that does not scale itself
// to its monitor's DPI, whatever it says its own is. monitorDpi 0: unknown.
UINT ShownDpi(DpiScaling scaling, UINT windowDpi, UINT monitorDpi);

// Where the label goes, all in screen pixels except buttons.
struct LabelPlacementInput {
  RECT window{};
  // DWMWA_CAPTION_BUTTON_BOUNDS, relative to the window's top left; none
  // where DWM gave no answer or an empty one.
  std::optional<RECT> buttons;
  // The system's caption strip (GetTitleBarInfo), relative to the window's
  // top left, for a window whose title bar the system draws; none for one
  // that draws its own, whose strip is the client area's top.
  std::optional<RECT> systemCaption;
  int clientTopInset = 0;
  int clientRightInset = 0;  // window right minus client right
  UINT dpi = USER_DEFAULT_SCREEN_DPI;
  int captionHeight = 0;  // SM_CYCAPTION at dpi
  int buttonWidth = 0;    // SM_CXSIZE at dpi
  SIZE label{};
};

// The label's rectangle on screen: in the title strip, its right edge a
// little left of the caption buttons, centred on the buttons' height. None
// when the window is too narrow to hold it beside them.
std::optional<RECT> PlaceTimeLabel(const LabelPlacementInput& input);

}  // namespace stampix::win32
