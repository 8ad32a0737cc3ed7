// A second program for the end-to-end tests: it owns target windows and
// looks at and pokes Stampix from outside, the way another application would.
//
//   e2e_helper open NAME HEXCAPTION   a window of class StampixE2E.NAME with the
//                                     caption (UTF-8 in hex), brought to the
//                                     front; runs until the window is closed.
//                                     NAME "=CLASS" names the class exactly,
//                                     here and in every command below
//   e2e_helper open-raising NAME HEXCAPTION  the same, and the window raises
//                                     the WinEvents Windows raises for it
//                                     (foreground, name change, destroy),
//                                     which Wine does not
//   e2e_helper open-fighting NAME HEXCAPTION  a raising window that puts its
//                                     own caption back after every write
//   e2e_helper open-child PARENT CLASS  a child window of class CLASS in the
//                                     window PARENT of another process; runs
//                                     until the parent goes
//   e2e_helper has-child NAME CLASS   exit 0 while the window has a child of CLASS
//   e2e_helper rename-latency NAME N  makes the window rename itself to
//                                     "Rename N" and prints the milliseconds
//                                     until Stampix stamped the new caption
//                                     (exit 1 after 3 s without a stamp)
//   e2e_helper front NAME             brings the window to the front
//   e2e_helper in-front NAME          exit 0 while the window is in the foreground
//   e2e_helper input-front-latency NAME  prints "waiting", waits up to 10 s for
//                                     the window to come to the front by
//                                     someone else's doing (a click, a key),
//                                     then prints the milliseconds from then
//                                     until Stampix stamped it (exit 1 when it
//                                     did not come or was not stamped in 3 s)
//   e2e_helper move NAME X Y          moves the window's top left corner to X, Y
//   e2e_helper front-latency NAME     brings the window to the front and prints
//                                     the milliseconds until Stampix stamped it
//                                     (exit 1 after 3 s without a stamp)
//   e2e_helper caption NAME           prints its caption as UTF-8
//   e2e_helper writes NAME            prints how many WM_SETTEXT the window has had
//                                     from others
//   e2e_helper stampix-send MESSAGE WPARAM  sends a message to Stampix's tick
//                                     window (WM_WTSSESSION_CHANGE is 689)
//   e2e_helper hang NAME MS           makes the window's thread stop for MS
//   e2e_helper close NAME             asks the window to close (WM_CLOSE)
//   e2e_helper stampix-close          posts WM_CLOSE to Stampix's window
//   e2e_helper stampix-tray EVENT     posts the tray callback 1124 for icon 100 and
//                                     EVENT (a mouse message, 123 WM_CONTEXTMENU,
//                                     1024 NIN_SELECT) in the version 4 form
//   e2e_helper stampix-state          prints "visible=0|1 foreground=0|1 iconic=0|1"
//   e2e_helper stampix-caption        prints the options window's caption
//   e2e_helper stampix-tray-delete    removes Stampix's tray icon, as a shell
//                                     that restarts loses it
//   e2e_helper stampix-taskbar-created  tells Stampix the taskbar was made anew
//   e2e_helper stampix-minimize       minimizes it as its title bar button does
//   e2e_helper stampix-responsive MS  exit 0 if Stampix answers a message within MS
//   e2e_helper foreground             prints the foreground window's caption
//   e2e_helper taskbar                exit 0 once the desktop's taskbar exists
//   e2e_helper responsive NAME MS     exit 0 if the window answers a message within MS
//   e2e_helper stampix-endsession     sends WM_QUERYENDSESSION, then WM_ENDSESSION
//   e2e_helper stampix-menu           exit 0 while a pop-up menu is open
//   e2e_helper menu-item N COUNT      prints "X Y", about the centre of item N of
//                                     the open pop-up menu of COUNT items
//   e2e_helper stampix-memory         prints Stampix's private bytes and working set
//   e2e_helper stampix-check TEXT     prints the state (BM_GETCHECK) of its button TEXT
//   e2e_helper stampix-click TEXT     clicks its button TEXT (BM_CLICK), as the mouse does
//   e2e_helper stampix-rect TEXT      prints "LEFT TOP WIDTH HEIGHT" of its button TEXT on screen
//   e2e_helper stampix-track-rect     the same for the client area of its speed track
//   e2e_helper stampix-children       prints "CLASS<TAB>TEXT" of each child window, in
//                                     z-order (the order a screen reader's
//                                     "preceding label" rule walks)
//   e2e_helper stampix-track-msaa     prints "ROLE<TAB>NAME<TAB>VALUE" of the speed
//                                     track's accessible object
//   e2e_helper hold-name KIND NAME    holds the kernel object NAME until killed: KIND
//                                     "event", or "mutex-denied" (a mutex whose empty
//                                     access list lets nobody else open it)
//   e2e_helper balloon                exit 0 while a balloon tip (a notification of a
//                                     tray icon) is on screen
//   e2e_helper message-box TITLE      prints the text of the message box TITLE
//   e2e_helper message-box-ok TITLE   presses its OK button
//   e2e_helper stampix-client-rect    the same for the client area of its window
//   e2e_helper stampix-dpi DPI        tells its window it moved to a monitor of DPI
//                                     (WM_DPICHANGED with its present place)
//
// Exit codes: 0 done, 1 the window was not found or did not answer, 2 misuse.
#include <windows.h>
// After <windows.h>:
#include <commctrl.h>
#include <oleacc.h>
#include <psapi.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr UINT kHangMessage = WM_APP + 1;
constexpr UINT kWritesMessage = WM_APP + 2;
constexpr UINT kRenameMessage = WM_APP + 3;
constexpr UINT kRevertMessage = WM_APP + 4;

// How a target window behaves beyond an ordinary one.
enum class TargetKind { kPlain, kRaisingEvents, kFighting };
TargetKind targetKind = TargetKind::kPlain;
// The caption a fighting window puts back.
std::wstring ownCaption;
// Set while the window writes its own caption.
bool writingOwnCaption = false;

// Caption writes into the window from others, this process or another.
LRESULT setTextCount = 0;
constexpr UINT kTrayCallback = WM_USER + 100;
constexpr WPARAM kTrayIconId = 100;

std::wstring FromUtf8(const std::string& bytes) {
  if (bytes.empty()) return {};
  const int length =
      ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                        length);
  return text;
}

std::string ToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        length, nullptr, nullptr);
  return bytes;
}

std::string FromHex(const char* hex) {
  std::string bytes;
  for (std::size_t i = 0; hex[i] != '\0' && hex[i + 1] != '\0'; i += 2) {
    const char pair[3] = {hex[i], hex[i + 1], '\0'};
    bytes.push_back(static_cast<char>(std::strtoul(pair, nullptr, 16)));
  }
  return bytes;
}

// A decimal argument; what is not a number counts as 0.
unsigned long Number(const char* text) { return std::strtoul(text, nullptr, 10); }

// Raw UTF-8 to standard output: no code page of the console in between.
void Print(const std::string& bytes) {
  DWORD written = 0;
  const std::string line = bytes + "\n";
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()),
              &written, nullptr);
}

std::wstring ClassOf(const char* name) {
  return name[0] == '=' ? FromUtf8(name + 1) : L"StampixE2E." + FromUtf8(name);
}

HWND Target(const char* name) { return ::FindWindowW(ClassOf(name).c_str(), nullptr); }

HWND Stampix() { return ::FindWindowW(L"Quillon.Stampix.Options", nullptr); }

// The speed track in Stampix's window.
HWND StampixTrack() {
  HWND window = Stampix();
  return window != nullptr
             ? ::FindWindowExW(window, nullptr, L"Quillon.Stampix.SpeedTrack", nullptr)
             : nullptr;
}

// The child of Stampix's window whose text is `text` (UTF-8).
HWND StampixButton(const char* text) {
  HWND window = Stampix();
  if (window == nullptr) return nullptr;
  return ::FindWindowExW(window, nullptr, L"Button", FromUtf8(text).c_str());
}

std::wstring CaptionOf(HWND window) {
  wchar_t buffer[4096];
  const int length = ::GetWindowTextW(window, buffer, 4096);
  return std::wstring(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

LRESULT CALLBACK TargetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kHangMessage:
      // Not pumping messages is what makes a program "hung".
      ::Sleep(static_cast<DWORD>(wParam));
      return 0;
    case kWritesMessage:
      return setTextCount;
    case kRenameMessage: {
      writingOwnCaption = true;
      ::SetWindowTextW(window, (L"Rename " + std::to_wstring(wParam)).c_str());
      writingOwnCaption = false;
      return 0;
    }
    case kRevertMessage:
      writingOwnCaption = true;
      ::SetWindowTextW(window, ownCaption.c_str());
      writingOwnCaption = false;
      return 0;
    case WM_SETTEXT: {
      if (!writingOwnCaption) ++setTextCount;
      const LRESULT result = ::DefWindowProcW(window, message, wParam, lParam);
      // Windows raises this for every caption change; Wine does not.
      if (targetKind != TargetKind::kPlain) {
        ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_WINDOW, CHILDID_SELF);
      }
      if (targetKind == TargetKind::kFighting && !writingOwnCaption) {
        ::PostMessageW(window, kRevertMessage, 0, 0);
      }
      return result;
    }
    case WM_ACTIVATE:
      if (targetKind != TargetKind::kPlain && LOWORD(wParam) != WA_INACTIVE) {
        ::NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, window, OBJID_WINDOW, CHILDID_SELF);
      }
      return ::DefWindowProcW(window, message, wParam, lParam);
    case WM_DESTROY:
      if (targetKind != TargetKind::kPlain) {
        ::NotifyWinEvent(EVENT_OBJECT_DESTROY, window, OBJID_WINDOW, CHILDID_SELF);
      }
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

int Open(const char* name, const char* hexCaption, TargetKind kind) {
  targetKind = kind;
  const std::wstring className = ClassOf(name);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = TargetProcedure;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = className.c_str();
  if (::RegisterClassExW(&windowClass) == 0) return 1;
  const std::wstring caption = FromUtf8(FromHex(hexCaption));
  ownCaption = caption;
  HWND window = ::CreateWindowExW(0, className.c_str(), caption.c_str(), WS_OVERLAPPEDWINDOW, 120,
                                  80, 480, 240, nullptr, nullptr, windowClass.hInstance, nullptr);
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

// Own caption, " - " and hh:mm:ss, as the default template stamps it.
bool StampedFrom(const std::wstring& caption, const std::wstring& own) {
  constexpr std::size_t kTime = 8;
  if (caption.size() != own.size() + 3 + kTime || caption.compare(0, own.size(), own) != 0 ||
      caption.compare(own.size(), 3, L" - ") != 0) {
    return false;
  }
  const std::wstring time = caption.substr(own.size() + 3);
  for (std::size_t i = 0; i < kTime; ++i) {
    if (i % 3 == 2 ? time[i] != L':' : (time[i] < L'0' || time[i] > L'9')) return false;
  }
  return true;
}

// Does `poke`, then prints the milliseconds until the window shows `own`
// stamped: exit 1 if the poke fails or no stamp comes within 3 s.
template <typename Poke>
int PrintStampLatency(HWND window, const std::wstring& own, Poke poke) {
  LARGE_INTEGER frequency{}, start{}, now{};
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&start);
  if (!poke()) return 1;
  for (;;) {
    ::QueryPerformanceCounter(&now);
    const double ms = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) /
                      static_cast<double>(frequency.QuadPart);
    if (StampedFrom(CaptionOf(window), own)) {
      char line[32];
      std::snprintf(line, sizeof line, "%.2f", ms);
      Print(line);
      return 0;
    }
    if (ms > 3000) return 1;
    ::Sleep(0);
  }
}

int FrontLatency(const char* name) {
  HWND window = Target(name);
  if (window == nullptr) return 1;
  return PrintStampLatency(window, CaptionOf(window),
                           [window] { return ::SetForegroundWindow(window) != FALSE; });
}

// WM_DPICHANGED as the system sends it, from another process: its suggested
// place (the window's present one) must be in the receiver's memory, since
// no one carries the pointer's RECT across for this message.
int SendDpiChanged(HWND window, long long dpiValue) {
  RECT place{};
  DWORD pid = 0;
  if (window == nullptr || !::GetWindowRect(window, &place) ||
      ::GetWindowThreadProcessId(window, &pid) == 0) {
    return 1;
  }
  HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
  if (process == nullptr) return 1;
  void* remote = ::VirtualAllocEx(process, nullptr, sizeof place, MEM_COMMIT, PAGE_READWRITE);
  bool sent = false;
  if (remote != nullptr && ::WriteProcessMemory(process, remote, &place, sizeof place, nullptr)) {
    const auto dpi = static_cast<WORD>(dpiValue);
    DWORD_PTR result = 0;
    sent = ::SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                                 reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, 5000, &result) != 0;
  }
  if (remote != nullptr) ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  ::CloseHandle(process);
  return sent ? 0 : 1;
}

int InputFrontLatency(const char* name) {
  HWND window = Target(name);
  if (window == nullptr || ::GetForegroundWindow() == window) return 1;
  const std::wstring own = CaptionOf(window);
  Print("waiting");
  const ULONGLONG deadline = ::GetTickCount64() + 10000;
  while (::GetForegroundWindow() != window) {
    if (::GetTickCount64() > deadline) return 1;
    ::Sleep(0);
  }
  // Timed from the moment the window is in front.
  return PrintStampLatency(window, own, [] { return true; });
}

LRESULT CALLBACK ChildProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// As a Store app's CoreWindow sits in its frame, which another process owns.
int OpenChild(const char* parentName, const char* className) {
  HWND parent = Target(parentName);
  if (parent == nullptr) return 1;
  const std::wstring name = FromUtf8(className);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = ChildProcedure;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = name.c_str();
  if (::RegisterClassExW(&windowClass) == 0) return 1;
  RECT client{};
  ::GetClientRect(parent, &client);
  HWND child = ::CreateWindowExW(0, name.c_str(), L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                 client.bottom, parent, nullptr, windowClass.hInstance, nullptr);
  if (child == nullptr) return 1;
  MSG message{};
  while (::IsWindow(child) && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::DispatchMessageW(&message);
  }
  return 0;
}

int RenameLatency(const char* name, const char* number) {
  HWND window = Target(name);
  if (window == nullptr) return 1;
  const unsigned long n = Number(number);
  return PrintStampLatency(window, L"Rename " + std::to_wstring(n), [window, n] {
    return ::PostMessageW(window, kRenameMessage, n, 0) != FALSE;
  });
}

// Exit 0 if the window answers a message within `ms`.
int Responsive(HWND window, const char* ms) {
  DWORD_PTR result = 0;
  return window != nullptr &&
                 ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, Number(ms), &result) != 0
             ? 0
             : 1;
}

// Prints "LEFT TOP WIDTH HEIGHT" of the window's client area on screen.
int PrintClientRect(HWND window) {
  RECT client{};
  if (window == nullptr || !::GetClientRect(window, &client)) return 1;
  POINT origin{0, 0};
  ::ClientToScreen(window, &origin);
  char line[64];
  std::snprintf(line, sizeof(line), "%ld %ld %ld %ld", origin.x, origin.y, client.right,
                client.bottom);
  Print(line);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string command = argv[1];
  if (command == "open" && argc == 4) return Open(argv[2], argv[3], TargetKind::kPlain);
  if (command == "open-raising" && argc == 4) {
    return Open(argv[2], argv[3], TargetKind::kRaisingEvents);
  }
  if (command == "open-fighting" && argc == 4) return Open(argv[2], argv[3], TargetKind::kFighting);
  if (command == "open-child" && argc == 4) return OpenChild(argv[2], argv[3]);
  if (command == "has-child" && argc == 4) {
    HWND window = Target(argv[2]);
    return window != nullptr &&
                   ::FindWindowExW(window, nullptr, FromUtf8(argv[3]).c_str(), nullptr) != nullptr
               ? 0
               : 1;
  }
  if (command == "rename-latency" && argc == 4) return RenameLatency(argv[2], argv[3]);
  if (command == "stampix-send" && argc == 4) {
    HWND ticks = ::FindWindowW(L"Quillon.Stampix.Ticks", nullptr);
    DWORD_PTR result = 0;
    return ticks != nullptr && ::SendMessageTimeoutW(ticks, Number(argv[2]), Number(argv[3]), 0,
                                                     SMTO_NORMAL, 5000, &result) != 0
               ? 0
               : 1;
  }
  if (command == "front" && argc == 3) {
    HWND window = Target(argv[2]);
    return window != nullptr && ::SetForegroundWindow(window) ? 0 : 1;
  }
  if (command == "front-latency" && argc == 3) return FrontLatency(argv[2]);
  if (command == "input-front-latency" && argc == 3) return InputFrontLatency(argv[2]);
  if (command == "move" && argc == 5) {
    HWND window = Target(argv[2]);
    return window != nullptr &&
                   ::SetWindowPos(window, nullptr, std::atoi(argv[3]), std::atoi(argv[4]), 0, 0,
                                  SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : 1;
  }
  if (command == "in-front" && argc == 3) {
    HWND window = Target(argv[2]);
    return window != nullptr && ::GetForegroundWindow() == window ? 0 : 1;
  }
  if (command == "caption" && argc == 3) {
    HWND window = Target(argv[2]);
    if (window == nullptr) return 1;
    Print(ToUtf8(CaptionOf(window)));
    return 0;
  }
  if (command == "writes" && argc == 3) {
    HWND window = Target(argv[2]);
    DWORD_PTR count = 0;
    if (window == nullptr ||
        ::SendMessageTimeoutW(window, kWritesMessage, 0, 0, SMTO_ABORTIFHUNG, 5000, &count) == 0) {
      return 1;
    }
    Print(std::to_string(count));
    return 0;
  }
  if (command == "hang" && argc == 4) {
    HWND window = Target(argv[2]);
    return window != nullptr && ::PostMessageW(window, kHangMessage, Number(argv[3]), 0) ? 0 : 1;
  }
  if (command == "close" && argc == 3) {
    HWND window = Target(argv[2]);
    return window != nullptr && ::PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  if (command == "stampix-close" && argc == 2) {
    HWND window = Stampix();
    return window != nullptr && ::PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  if (command == "stampix-tray" && argc == 3) {
    HWND window = Stampix();
    // In the version 4 form, as the shell sends it to Stampix: the pointer in
    // wParam, the event and the icon in lParam.
    const auto event = static_cast<WORD>(std::strtol(argv[2], nullptr, 10));
    POINT pointer{};
    ::GetCursorPos(&pointer);
    return window != nullptr && ::PostMessageW(window, kTrayCallback,
                                               MAKEWPARAM(static_cast<WORD>(pointer.x),
                                                          static_cast<WORD>(pointer.y)),
                                               MAKELPARAM(event, kTrayIconId))
               ? 0
               : 1;
  }
  if (command == "stampix-state" && argc == 2) {
    HWND window = Stampix();
    if (window == nullptr) return 1;
    char text[80];
    std::snprintf(text, sizeof(text), "visible=%d foreground=%d iconic=%d",
                  ::IsWindowVisible(window) ? 1 : 0, ::GetForegroundWindow() == window ? 1 : 0,
                  ::IsIconic(window) ? 1 : 0);
    Print(text);
    return 0;
  }
  if (command == "stampix-caption" && argc == 2) {
    HWND window = Stampix();
    if (window == nullptr) return 1;
    Print(ToUtf8(CaptionOf(window)));
    return 0;
  }
  if (command == "stampix-tray-delete" && argc == 2) {
    HWND window = Stampix();
    if (window == nullptr) return 1;
    NOTIFYICONDATAW icon{};
    icon.cbSize = NOTIFYICONDATAW_V1_SIZE;
    icon.hWnd = window;
    icon.uID = kTrayIconId;
    return ::Shell_NotifyIconW(NIM_DELETE, &icon) ? 0 : 1;
  }
  if (command == "stampix-taskbar-created" && argc == 2) {
    HWND window = Stampix();
    const UINT created = ::RegisterWindowMessageW(L"TaskbarCreated");
    return window != nullptr && ::PostMessageW(window, created, 0, 0) ? 0 : 1;
  }
  if (command == "stampix-minimize" && argc == 2) {
    HWND window = Stampix();
    return window != nullptr && ::PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0) ? 0 : 1;
  }
  if (command == "stampix-responsive" && argc == 3) return Responsive(Stampix(), argv[2]);
  if (command == "responsive" && argc == 4) return Responsive(Target(argv[2]), argv[3]);
  if (command == "stampix-endsession" && argc == 2) {
    HWND window = Stampix();
    if (window == nullptr) return 1;
    DWORD_PTR agreed = 0;
    ::SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                          &agreed);
    if (agreed == FALSE) return 1;
    DWORD_PTR ignored = 0;
    // Stampix ends inside this message, so no answer comes back.
    ::SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                          &ignored);
    return 0;
  }
  if (command == "stampix-menu" && argc == 2) {
    HWND menu = ::FindWindowW(L"#32768", nullptr);
    return menu != nullptr && ::IsWindowVisible(menu) ? 0 : 1;
  }
  if (command == "menu-item" && argc == 4) {
    // Menus belong to their process, so only the window's place is known
    // from here; the items share its height evenly.
    HWND menuWindow = ::FindWindowW(L"#32768", nullptr);
    RECT rect{};
    if (menuWindow == nullptr || !::GetWindowRect(menuWindow, &rect)) return 1;
    const long item = std::atol(argv[2]);
    const long count = std::atol(argv[3]);
    if (count <= 0 || item < 0 || item >= count) return 2;
    const long height = rect.bottom - rect.top;
    char line[64];
    std::snprintf(line, sizeof(line), "%ld %ld", (rect.left + rect.right) / 2,
                  rect.top + (2 * item + 1) * height / (2 * count));
    Print(line);
    return 0;
  }
  if (command == "stampix-memory" && argc == 2) {
    HWND window = Stampix();
    DWORD processId = 0;
    if (window == nullptr || ::GetWindowThreadProcessId(window, &processId) == 0) return 1;
    HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (process == nullptr) return 1;
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    const BOOL ok = ::GetProcessMemoryInfo(
        process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters));
    ::CloseHandle(process);
    if (!ok) return 1;
    char text[128];
    std::snprintf(text, sizeof(text), "private=%llu working_set=%llu",
                  static_cast<unsigned long long>(counters.PrivateUsage),
                  static_cast<unsigned long long>(counters.WorkingSetSize));
    Print(text);
    return 0;
  }
  if (command == "stampix-check" && argc == 3) {
    HWND button = StampixButton(argv[2]);
    if (button == nullptr) return 1;
    Print(std::to_string(::SendMessageW(button, BM_GETCHECK, 0, 0)));
    return 0;
  }
  if (command == "stampix-click" && argc == 3) {
    HWND button = StampixButton(argv[2]);
    if (button == nullptr) return 1;
    ::SendMessageW(button, BM_CLICK, 0, 0);
    return 0;
  }
  if (command == "stampix-rect" && argc == 3) {
    HWND button = StampixButton(argv[2]);
    RECT rect{};
    if (button == nullptr || !::GetWindowRect(button, &rect)) return 1;
    char line[64];
    std::snprintf(line, sizeof(line), "%ld %ld %ld %ld", rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top);
    Print(line);
    return 0;
  }
  if (command == "stampix-track-rect" && argc == 2) return PrintClientRect(StampixTrack());
  if (command == "stampix-children" && argc == 2) {
    HWND window = Stampix();
    if (window == nullptr) return 1;
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      wchar_t className[128] = L"";
      ::GetClassNameW(child, className, 128);
      Print(ToUtf8(className) + "\t" + ToUtf8(CaptionOf(child)));
    }
    return 0;
  }
  if (command == "stampix-track-msaa" && argc == 2) {
    HWND track = StampixTrack();
    if (track == nullptr || FAILED(::CoInitialize(nullptr))) return 1;
    IAccessible* object = nullptr;
    int code = 1;
    if (SUCCEEDED(::AccessibleObjectFromWindow(track, static_cast<DWORD>(OBJID_CLIENT),
                                               IID_IAccessible,
                                               reinterpret_cast<void**>(&object)))) {
      VARIANT self;
      ::VariantInit(&self);
      self.vt = VT_I4;
      self.lVal = CHILDID_SELF;
      VARIANT role;
      ::VariantInit(&role);
      BSTR name = nullptr;
      BSTR value = nullptr;
      object->get_accRole(self, &role);
      object->get_accName(self, &name);
      object->get_accValue(self, &value);
      Print(std::to_string(role.vt == VT_I4 ? role.lVal : -1) + "\t" +
            ToUtf8(name != nullptr ? name : L"") + "\t" + ToUtf8(value != nullptr ? value : L""));
      ::SysFreeString(name);
      ::SysFreeString(value);
      object->Release();
      code = 0;
    }
    ::CoUninitialize();
    return code;
  }
  if (command == "hold-name" && argc == 4) {
    const std::string kind = argv[2];
    const std::wstring name = FromUtf8(argv[3]);
    SECURITY_DESCRIPTOR nobody{};
    ACL empty{};
    ::InitializeSecurityDescriptor(&nobody, SECURITY_DESCRIPTOR_REVISION);
    ::InitializeAcl(&empty, sizeof(empty), ACL_REVISION);
    ::SetSecurityDescriptorDacl(&nobody, TRUE, &empty, FALSE);
    SECURITY_ATTRIBUTES denied{sizeof(denied), &nobody, FALSE};
    HANDLE held = kind == "event"          ? ::CreateEventW(nullptr, TRUE, FALSE, name.c_str())
                  : kind == "mutex-denied" ? ::CreateMutexW(&denied, FALSE, name.c_str())
                                           : nullptr;
    if (held == nullptr) return 1;
    Print("held");
    ::Sleep(INFINITE);
    return 0;
  }
  if ((command == "message-box" || command == "message-box-ok") && argc == 3) {
    HWND box = ::FindWindowW(L"#32770", FromUtf8(argv[2]).c_str());
    if (box == nullptr || !::IsWindowVisible(box)) return 1;
    if (command == "message-box-ok") return ::PostMessageW(box, WM_COMMAND, IDOK, 0) ? 0 : 1;
    std::wstring text;
    for (HWND child = ::FindWindowExW(box, nullptr, L"Static", nullptr); child != nullptr;
         child = ::FindWindowExW(box, child, L"Static", nullptr)) {
      const std::wstring part = CaptionOf(child);
      if (part.size() > text.size()) text = part;
    }
    Print(ToUtf8(text));
    return 0;
  }
  if (command == "balloon" && argc == 2) {
    for (HWND tip = ::FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); tip != nullptr;
         tip = ::FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) {
      if (::IsWindowVisible(tip) && (::GetWindowLongW(tip, GWL_STYLE) & TTS_BALLOON) != 0) return 0;
    }
    return 1;
  }
  if (command == "stampix-client-rect" && argc == 2) return PrintClientRect(Stampix());
  if (command == "stampix-dpi" && argc == 3) return SendDpiChanged(Stampix(), Number(argv[2]));
  if (command == "taskbar" && argc == 2) {
    // Asking for the desktop window starts the desktop and its taskbar.
    ::GetDesktopWindow();
    return ::FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr ? 0 : 1;
  }
  if (command == "foreground" && argc == 2) {
    Print(ToUtf8(CaptionOf(::GetForegroundWindow())));
    return 0;
  }
  return 2;
}
