#include "platform/win32/title_label_rule.h"

#include <algorithm>
#include <array>

namespace stampix::win32 {
namespace {

// Popups that come to the front without being a program's window.
constexpr std::array<std::wstring_view, 5> kTransientClasses = {
    L"#32768",            // a menu
    L"#32771",            // the task switcher
    L"tooltips_class32",  // a tooltip
    L"SysShadow",         // a menu's shadow
    L"IME",               // an input method's window
};

// Programs that draw their own title bar unless told to use the system's.
constexpr std::array<std::wstring_view, 2> kOwnTitleBarClasses = {
    L"Chrome_WidgetWin_1",             // Chromium, Edge, Electron programs
    L"CASCADIA_HOSTING_WINDOW_CLASS",  // Windows Terminal
};

template <std::size_t N>
bool Listed(const std::array<std::wstring_view, N>& list, std::wstring_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

int Scaled(int pixelsAt96, UINT dpi) {
  return ::MulDiv(pixelsAt96, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

}  // namespace

TitleBarKind TitleBarOf(const TitleBarFacts& facts) {
  const bool hasCaption = (facts.style & WS_CAPTION) == WS_CAPTION;
  if ((facts.style & WS_CHILD) != 0 ||
      (facts.exStyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE)) != 0 || facts.shellSurface ||
      Listed(kTransientClasses, facts.className)) {
    return TitleBarKind::kNotAProgramWindow;
  }
  // An owned popup without caption is a drop-down or a pop-up part of its
  // owner, unless it asks for a taskbar button of its own.
  if (facts.owned && !hasCaption && (facts.exStyle & WS_EX_APPWINDOW) == 0) {
    return TitleBarKind::kNotAProgramWindow;
  }
  // A client area that starts below a whole caption leaves the system's
  // title bar in view, whatever the class (the programs' own switches to
  // the system title bar give this).
  const bool captionAboveClient = facts.clientTopInset >= facts.captionHeight;
  if (Listed(kOwnTitleBarClasses, facts.className)) {
    return captionAboveClient ? TitleBarKind::kSystemDrawn : TitleBarKind::kOwnDrawn;
  }
  if (!hasCaption || !captionAboveClient) return TitleBarKind::kOwnDrawn;
  return TitleBarKind::kSystemDrawn;
}

bool LabelWindowInView(const WindowViewFacts& facts) {
  if (!facts.visible || facts.minimised || facts.cloaked) return false;
  if (facts.maximised || !facts.monitor) return true;
  const RECT& screen = *facts.monitor;
  const bool fullScreen = facts.window.left <= screen.left && facts.window.top <= screen.top &&
                          facts.window.right >= screen.right &&
                          facts.window.bottom >= screen.bottom;
  return !fullScreen;
}

UINT ShownDpi(DpiScaling scaling, UINT windowDpi, UINT monitorDpi) {
  if (scaling == DpiScaling::kStretched && monitorDpi != 0) return monitorDpi;
  return windowDpi != 0 ? windowDpi : USER_DEFAULT_SCREEN_DPI;
}

std::optional<RECT> PlaceTimeLabel(const LabelPlacementInput& input) {
  const int windowWidth = input.window.right - input.window.left;
  RECT buttons{};
  if (input.buttons && input.buttons->right > input.buttons->left &&
      input.buttons->bottom > input.buttons->top) {
    buttons = *input.buttons;
  } else if (input.systemCaption && input.systemCaption->bottom > input.systemCaption->top) {
    // The system's own caption: its three buttons at the strip's right.
    buttons.right = input.systemCaption->right;
    buttons.left = buttons.right - 3 * input.buttonWidth;
    buttons.top = input.systemCaption->top;
    buttons.bottom = input.systemCaption->bottom;
  } else {
    // An estimate where DWM does not say: minimise, maximise and close,
    // each SM_CXSIZE wide, in a caption-high strip at the client's top
    // right. Programs that draw their own buttons may size them otherwise.
    buttons.right = windowWidth - input.clientRightInset;
    buttons.left = buttons.right - 3 * input.buttonWidth;
    buttons.top = input.clientTopInset;
    buttons.bottom = buttons.top + input.captionHeight;
  }
  const int stripHeight = buttons.bottom - buttons.top;
  if (stripHeight <= 0 || input.label.cx <= 0 || input.label.cy <= 0) return std::nullopt;
  const int gap = Scaled(8, input.dpi);
  const int height = std::min<int>(input.label.cy, stripHeight);
  RECT place;
  place.right = input.window.left + buttons.left - gap;
  place.left = place.right - input.label.cx;
  place.top = input.window.top + buttons.top + (stripHeight - height) / 2;
  place.bottom = place.top + height;
  // Room for it beside the buttons, or none at all: a label over the
  // window's icon or menu would hide more than it tells.
  if (place.left < input.window.left + gap) return std::nullopt;
  return place;
}

}  // namespace stampix::win32
