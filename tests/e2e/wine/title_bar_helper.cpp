// A program that draws its own title bar, for the end-to-end tests of the
// time label, and a look from outside at the label Stampix puts over it.
//
//   title_bar_helper open NAME plain|raising  a window of class StampixE2E.NAME
//                                  without a caption: it paints its own
//                                  title strip (caption-high, three buttons
//                                  at the right) and counts the left clicks
//                                  it gets; "raising" raises the WinEvents
//                                  Windows raises for it and Wine does not
//   title_bar_helper strip NAME    prints "LEFT TOP RIGHT BOTTOM BUTTONS" of its
//                                  title strip on screen, BUTTONS the left
//                                  edge of its buttons
//   title_bar_helper clicks NAME   prints how many left clicks it got
//   title_bar_helper hang NAME MS  makes its thread stop pumping messages for MS
//   title_bar_helper notify NAME EVENT   raises the WinEvent EVENT (menustart,
//                                  menuend, popupstart, popupend, switchstart,
//                                  switchend) about it, as Windows does when a
//                                  menu or the task switcher takes the focus
//   title_bar_helper move NAME X Y W H   moves and sizes it (SetWindowPos)
//   title_bar_helper show NAME minimize|restore  as its buttons would
//   title_bar_helper full-screen NAME on|off  covers its monitor without a
//                                  frame, as a browser's F11 does, or goes
//                                  back to its frame and its rectangle
//   title_bar_helper label         prints "LEFT TOP RIGHT BOTTOM OWNER STYLES" of
//                                  the shown label: OWNER the class of its
//                                  owner window, STYLES 1 when it is layered,
//                                  click-through, never activated and a tool
//                                  window; exit 1 while none shows
//   title_bar_helper label-exists  exit 0 while a label window exists at all
//   title_bar_helper label-apart   exit 0 when the shown label runs on a thread of
//                                  Stampix's other than its options window's
//   title_bar_helper frame NAME    prints "LEFT TOP RIGHT CLIENT_TOP BUTTONS" of any
//                                  window of class StampixE2E.NAME: its window
//                                  rectangle, where its client area starts and
//                                  the width of three caption buttons
//
// Exit codes: 0 done, 1 not found or no answer, 2 misuse.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr UINT kClicksMessage = WM_APP + 20;
constexpr UINT kHangMessage = WM_APP + 21;
constexpr UINT kFullScreenMessage = WM_APP + 22;
constexpr const wchar_t* kLabelClass = L"Quillon.Stampix.TimeLabel";

bool raising = false;
LRESULT clicks = 0;
// Where it was before it went full screen, and with which style.
RECT normalRect{};
LONG_PTR normalStyle = 0;
bool fullScreen = false;

std::wstring Wide(const char* text) {
  std::wstring wide;
  for (; *text != '\0'; ++text) wide.push_back(static_cast<wchar_t>(*text));
  return wide;
}

HWND Target(const char* name) {
  return ::FindWindowW((L"StampixE2E." + Wide(name)).c_str(), nullptr);
}

// The title strip in client coordinates, and where its buttons begin.
RECT Strip(HWND window, int* buttonsLeft) {
  RECT client{};
  ::GetClientRect(window, &client);
  RECT strip{0, 0, client.right, ::GetSystemMetrics(SM_CYCAPTION)};
  *buttonsLeft = client.right - 3 * ::GetSystemMetrics(SM_CXSIZE);
  return strip;
}

void Paint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(window, &paint);
  int buttonsLeft = 0;
  const RECT strip = Strip(window, &buttonsLeft);
  // A light title bar, as most programs that draw their own have.
  HBRUSH light = ::CreateSolidBrush(RGB(0xF3, 0xF3, 0xF3));
  ::FillRect(dc, &strip, light);
  ::DeleteObject(light);
  const int buttonWidth = ::GetSystemMetrics(SM_CXSIZE);
  for (int i = 0; i < 3; ++i) {
    RECT button{buttonsLeft + i * buttonWidth + 2, 2, buttonsLeft + (i + 1) * buttonWidth - 2,
                strip.bottom - 2};
    ::FrameRect(dc, &button, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
  }
  RECT text{8, 0, buttonsLeft, strip.bottom};
  ::SetBkMode(dc, TRANSPARENT);
  wchar_t caption[256] = {};
  ::GetWindowTextW(window, caption, 256);
  ::DrawTextW(dc, caption, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  ::EndPaint(window, &paint);
}

// As browsers do: the frame goes and the window takes its monitor's
// rectangle; back, both come again.
bool SetFullScreen(HWND window, bool on) {
  if (on == fullScreen) return true;
  if (on) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!::GetWindowRect(window, &normalRect) ||
        !::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
      return false;
    }
    normalStyle = ::GetWindowLongPtrW(window, GWL_STYLE);
    ::SetWindowLongPtrW(window, GWL_STYLE, normalStyle & ~static_cast<LONG_PTR>(WS_THICKFRAME));
    const RECT& screen = monitor.rcMonitor;
    fullScreen = ::SetWindowPos(window, nullptr, screen.left, screen.top,
                                screen.right - screen.left, screen.bottom - screen.top,
                                SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED) != FALSE;
    return fullScreen;
  }
  ::SetWindowLongPtrW(window, GWL_STYLE, normalStyle);
  fullScreen = false;
  return ::SetWindowPos(window, nullptr, normalRect.left, normalRect.top,
                        normalRect.right - normalRect.left, normalRect.bottom - normalRect.top,
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED) != FALSE;
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kFullScreenMessage:
      return SetFullScreen(window, wParam != 0) ? 1 : 0;
    case kClicksMessage:
      return clicks;
    case kHangMessage:
      // Not pumping messages is what makes a program "hung".
      ::Sleep(static_cast<DWORD>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      ++clicks;
      return 0;
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_SETTEXT: {
      const LRESULT result = ::DefWindowProcW(window, message, wParam, lParam);
      if (raising) ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_WINDOW, CHILDID_SELF);
      return result;
    }
    case WM_WINDOWPOSCHANGED:
      if (raising) {
        ::NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, window, OBJID_WINDOW, CHILDID_SELF);
      }
      ::InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_ACTIVATE:
      if (raising && LOWORD(wParam) != WA_INACTIVE) {
        ::NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, window, OBJID_WINDOW, CHILDID_SELF);
      }
      break;
    case WM_DESTROY:
      if (raising) ::NotifyWinEvent(EVENT_OBJECT_DESTROY, window, OBJID_WINDOW, CHILDID_SELF);
      ::PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

int Open(const char* name) {
  const std::wstring className = L"StampixE2E." + Wide(name);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = className.c_str();
  if (::RegisterClassExW(&windowClass) == 0) return 1;
  // A sizing frame and the window menu, but no caption: its own title bar.
  HWND window =
      ::CreateWindowExW(0, className.c_str(), L"Frameless window",
                        WS_POPUP | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                        160, 120, 520, 260, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (window == nullptr) return 1;
  ::ShowWindow(window, SW_SHOWNORMAL);
  ::SetForegroundWindow(window);
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return 0;
}

struct LabelSearch {
  bool visibleOnly;
  HWND found;
};

BOOL CALLBACK FindLabel(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<LabelSearch*>(context);
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  if (std::wstring(name) != kLabelClass) return TRUE;
  if (search->visibleOnly && !::IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

HWND Label(bool visibleOnly) {
  LabelSearch search{visibleOnly, nullptr};
  ::EnumWindows(FindLabel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int PrintLabel() {
  HWND label = Label(true);
  if (label == nullptr) return 1;
  RECT rect{};
  ::GetWindowRect(label, &rect);
  wchar_t owner[64] = L"none";
  if (HWND ownerWindow = ::GetWindow(label, GW_OWNER)) ::GetClassNameW(ownerWindow, owner, 64);
  constexpr LONG_PTR kStyles =
      WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
  const bool styles = (::GetWindowLongPtrW(label, GWL_EXSTYLE) & kStyles) == kStyles;
  std::printf("%ld %ld %ld %ld %ls %d\n", rect.left, rect.top, rect.right, rect.bottom, owner,
              styles ? 1 : 0);
  return 0;
}

int PrintStrip(const char* name) {
  HWND window = Target(name);
  if (window == nullptr) return 1;
  int buttonsLeft = 0;
  RECT strip = Strip(window, &buttonsLeft);
  POINT topLeft{strip.left, strip.top};
  POINT bottomRight{strip.right, strip.bottom};
  POINT buttons{buttonsLeft, 0};
  ::ClientToScreen(window, &topLeft);
  ::ClientToScreen(window, &bottomRight);
  ::ClientToScreen(window, &buttons);
  std::printf("%ld %ld %ld %ld %ld\n", topLeft.x, topLeft.y, bottomRight.x, bottomRight.y,
              buttons.x);
  return 0;
}

// An owned window shares input processing with its owner's thread: the
// label's thread, not the one of Stampix's window and tray.
int LabelApart() {
  HWND label = Label(true);
  HWND options = ::FindWindowW(L"Quillon.Stampix.Options", nullptr);
  if (label == nullptr || options == nullptr) return 1;
  DWORD labelProcess = 0;
  DWORD optionsProcess = 0;
  const DWORD labelThread = ::GetWindowThreadProcessId(label, &labelProcess);
  const DWORD optionsThread = ::GetWindowThreadProcessId(options, &optionsProcess);
  std::printf("label thread %lu, options window thread %lu\n", labelThread, optionsThread);
  return labelProcess == optionsProcess && labelThread != optionsThread ? 0 : 1;
}

// The strip between a window's top and its client area holds the system's
// caption and border; its buttons take the right end.
int PrintFrame(const char* name) {
  HWND window = Target(name);
  RECT rect{};
  POINT clientOrigin{0, 0};
  if (window == nullptr || !::GetWindowRect(window, &rect) ||
      !::ClientToScreen(window, &clientOrigin)) {
    return 1;
  }
  std::printf("%ld %ld %ld %ld %d\n", rect.left, rect.top, rect.right, clientOrigin.y,
              3 * ::GetSystemMetrics(SM_CXSIZE));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string command = argv[1];
  if (command == "open" && argc == 4) {
    raising = std::string(argv[3]) == "raising";
    return Open(argv[2]);
  }
  if (command == "strip" && argc == 3) return PrintStrip(argv[2]);
  if (command == "clicks" && argc == 3) {
    HWND window = Target(argv[2]);
    DWORD_PTR count = 0;
    if (window == nullptr ||
        ::SendMessageTimeoutW(window, kClicksMessage, 0, 0, SMTO_ABORTIFHUNG, 2000, &count) == 0) {
      return 1;
    }
    std::printf("%lu\n", static_cast<unsigned long>(count));
    return 0;
  }
  if (command == "notify" && argc == 4) {
    const struct {
      const char* name;
      DWORD event;
      LONG object;
    } events[] = {
        {"menustart", EVENT_SYSTEM_MENUSTART, OBJID_MENU},
        {"menuend", EVENT_SYSTEM_MENUEND, OBJID_MENU},
        {"popupstart", EVENT_SYSTEM_MENUPOPUPSTART, OBJID_CLIENT},
        {"popupend", EVENT_SYSTEM_MENUPOPUPEND, OBJID_CLIENT},
        {"switchstart", EVENT_SYSTEM_SWITCHSTART, OBJID_CLIENT},
        {"switchend", EVENT_SYSTEM_SWITCHEND, OBJID_CLIENT},
    };
    HWND window = Target(argv[2]);
    if (window == nullptr) return 1;
    for (const auto& known : events) {
      if (std::string(argv[3]) != known.name) continue;
      ::NotifyWinEvent(known.event, window, known.object, CHILDID_SELF);
      return 0;
    }
    return 2;
  }
  if (command == "hang" && argc == 4) {
    HWND window = Target(argv[2]);
    return window != nullptr &&
                   ::PostMessageW(window, kHangMessage, static_cast<WPARAM>(std::atol(argv[3])), 0)
               ? 0
               : 1;
  }
  if (command == "move" && argc == 7) {
    HWND window = Target(argv[2]);
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    const int width = std::atoi(argv[5]), height = std::atoi(argv[6]);
    return window != nullptr && ::SetWindowPos(window, nullptr, x, y, width, height,
                                               SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : 1;
  }
  if (command == "show" && argc == 4) {
    HWND window = Target(argv[2]);
    const int how = std::string(argv[3]) == "minimize" ? SW_MINIMIZE : SW_RESTORE;
    if (window == nullptr) return 1;
    ::ShowWindow(window, how);
    return 0;
  }
  if (command == "full-screen" && argc == 4) {
    HWND window = Target(argv[2]);
    DWORD_PTR done = 0;
    const WPARAM on = std::string(argv[3]) == "on" ? 1 : 0;
    return window != nullptr &&
                   ::SendMessageTimeoutW(window, kFullScreenMessage, on, 0, SMTO_ABORTIFHUNG, 2000,
                                         &done) != 0 &&
                   done != 0
               ? 0
               : 1;
  }
  if (command == "label" && argc == 2) return PrintLabel();
  if (command == "label-apart" && argc == 2) return LabelApart();
  if (command == "frame" && argc == 3) return PrintFrame(argv[2]);
  if (command == "label-exists" && argc == 2) return Label(false) != nullptr ? 0 : 1;
  return 2;
}
