#include "platform/win32/win32_title_overlay.h"

#include <dwmapi.h>

#include <cstdint>

#include "platform/win32/console_output.h"
#include "platform/win32/dpi.h"
#include "platform/win32/last_error_text.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_title_bars.h"
#include "platform/win32/window_handle.h"

namespace stampix::win32 {
namespace {

constexpr const wchar_t* kClassName = L"Quillon.Stampix.TimeLabel";
constexpr const wchar_t* kWindowName = L"Stampix time";
// Light text on its own dark backing: legible on light and dark title bars
// alike (contrast about 15:1).
constexpr COLORREF kText = RGB(0xF2, 0xF2, 0xF2);
constexpr std::uint8_t kBackingLevel = 0x20;

// WinEvent callbacks and the window procedure carry no context; one label
// per process.
Win32TitleOverlay* instance = nullptr;

int Scaled(int pixelsAt96, UINT dpi) {
  return ::MulDiv(pixelsAt96, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

// SystemParametersInfoForDpi came with Windows 10 1607; the manifest
// admits earlier 10s, and older Wine lacks it.
bool CaptionFontForDpi(UINT dpi, LOGFONTW& font) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  static const auto forDpi = reinterpret_cast<SystemParametersInfoForDpiFn>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
  if (forDpi != nullptr &&
      forDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi) != FALSE) {
    font = metrics.lfCaptionFont;
    return true;
  }
  if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    return false;
  }
  // The metrics come for the system DPI; scaled to the window's.
  const WindowDc screen(nullptr);
  const int systemDpi = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
  if (systemDpi > 0) {
    metrics.lfCaptionFont.lfHeight =
        ::MulDiv(metrics.lfCaptionFont.lfHeight, static_cast<int>(dpi), systemDpi);
  }
  font = metrics.lfCaptionFont;
  return true;
}

// A full-screen window covers its monitor; a maximised one may too, where
// the taskbar hides itself, and keeps its title bar.
bool CoversItsMonitor(HWND window, const RECT& rect) {
  if (::IsZoomed(window)) return false;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  const HMONITOR handle = ::MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
  if (handle == nullptr || !::GetMonitorInfoW(handle, &monitor)) return false;
  return rect.left <= monitor.rcMonitor.left && rect.top <= monitor.rcMonitor.top &&
         rect.right >= monitor.rcMonitor.right && rect.bottom >= monitor.rcMonitor.bottom;
}

bool Cloaked(HWND window) {
  DWORD cloaked = 0;
  return SUCCEEDED(::DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof(cloaked))) &&
         cloaked != 0;
}

std::optional<RECT> CaptionButtons(HWND window) {
  RECT bounds{};
  if (FAILED(
          ::DwmGetWindowAttribute(window, DWMWA_CAPTION_BUTTON_BOUNDS, &bounds, sizeof(bounds)))) {
    return std::nullopt;
  }
  return bounds;
}

}  // namespace

Win32TitleOverlay::Win32TitleOverlay(HINSTANCE module) : module_(module) {
  instance = this;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &Win32TitleOverlay::Procedure;
  windowClass.hInstance = module_;
  windowClass.lpszClassName = kClassName;
  classRegistered_ = ::RegisterClassExW(&windowClass) != 0;
  if (!classRegistered_) {
    ReportOnce(FailedCallText(u"RegisterClassExW", ::GetLastError()) +
               u"; no time label over title bars");
  }
}

Win32TitleOverlay::~Win32TitleOverlay() {
  for (UniqueWinEventHook& hook : hooks_) hook.reset();
  window_.reset();
  if (instance == this) instance = nullptr;
}

void Win32TitleOverlay::ReportOnce(const std::u16string& line) {
  if (reported_) return;
  reported_ = true;
  WriteOutput(OutputStream::kErr, u"stampix: " + line + u"\n");
}

void Win32TitleOverlay::Follow(WindowHandle window, const std::function<std::u16string()>& text,
                               LabelChoice choice) {
  busy_ = true;
  const HWND target = window == 0 ? nullptr : ToHwnd(window);
  if (target != target_) Retarget(target);
  textSource_ = text;
  if (choice != choice_) look_.reset();  // its strip is another one
  choice_ = choice;
  if (target_ == nullptr) {
    Hide();
    busy_ = false;
    return;
  }
  // One call per tick while nothing changed: where no location event comes
  // (Wine), the tick is what moves the label.
  RECT rect{};
  if (!look_ || !::GetWindowRect(target_, &rect) || !::EqualRect(&rect, &look_->placement.window)) {
    look_ = ReadLook();
  }
  Apply(true);
  busy_ = false;
}

void Win32TitleOverlay::Retarget(HWND target) {
  Hide();
  // A new owner: the label is made anew for it.
  window_.reset();
  for (UniqueWinEventHook& hook : hooks_) hook.reset();
  target_ = target;
  look_.reset();
  text_.clear();
  drawnText_.clear();
  if (target_ == nullptr) return;
  DWORD process = 0;
  const DWORD thread = ::GetWindowThreadProcessId(target_, &process);
  if (thread == 0) return;
  const auto hook = [&](DWORD first, DWORD last) {
    HWINEVENTHOOK made = ::SetWinEventHook(first, last, nullptr, &Win32TitleOverlay::WinEvent,
                                           process, thread, WINEVENT_OUTOFCONTEXT);
    // Wine refuses a process and a thread together; the process alone
    // still keeps other programs' events away.
    if (made == nullptr) {
      made = ::SetWinEventHook(first, last, nullptr, &Win32TitleOverlay::WinEvent, process, 0,
                               WINEVENT_OUTOFCONTEXT);
    }
    return made;
  };
  hooks_[0].reset(hook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE));
  hooks_[1].reset(hook(EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND));
  if (!hooks_[0] || !hooks_[1]) {
    ReportOnce(FailedCallText(u"SetWinEventHook", ::GetLastError()) +
               u"; the time label follows its window at each tick only");
  }
}

std::optional<Win32TitleOverlay::Look> Win32TitleOverlay::ReadLook() const {
  Look look;
  LabelPlacementInput& place = look.placement;
  RECT client{};
  if (!::GetWindowRect(target_, &place.window) || !::GetClientRect(target_, &client)) {
    return std::nullopt;  // gone
  }
  POINT clientOrigin{0, 0};
  POINT clientCorner{client.right, client.bottom};
  ::ClientToScreen(target_, &clientOrigin);
  ::ClientToScreen(target_, &clientCorner);
  look.dpi = DpiOf(target_);
  place.dpi = look.dpi;
  place.clientTopInset = clientOrigin.y - place.window.top;
  place.clientRightInset = place.window.right - clientCorner.x;
  place.captionHeight = MetricForDpi(SM_CYCAPTION, look.dpi);
  place.buttonWidth = MetricForDpi(SM_CXSIZE, look.dpi);
  place.buttons = CaptionButtons(target_);
  look.kind = TitleBarKindOf(target_);
  if (look.kind == TitleBarKind::kSystemDrawn) {
    TITLEBARINFO caption{};
    caption.cbSize = sizeof(caption);
    if (::GetTitleBarInfo(target_, &caption)) {
      ::OffsetRect(&caption.rcTitleBar, -place.window.left, -place.window.top);
      place.systemCaption = caption.rcTitleBar;
    }
  }
  look.inView = ::IsWindowVisible(target_) && !::IsIconic(target_) &&
                !CoversItsMonitor(target_, place.window) && !Cloaked(target_);
  return look;
}

void Win32TitleOverlay::Apply(bool compose) {
  // Over a program's window only, as its program's choice says; forced on,
  // over the system's caption too.
  const bool wanted = look_ && look_->inView && look_->kind != TitleBarKind::kNotAProgramWindow &&
                      LabelShows(choice_, look_->kind == TitleBarKind::kOwnDrawn);
  if (target_ == nullptr || !wanted) {
    Hide();
    return;
  }
  // A copy: events that come while the label changes may drop look_.
  const Look look = *look_;
  if (compose && textSource_) text_ = textSource_();
  if (text_.empty() || !EnsureFont(look.dpi) || !EnsureWindow()) {
    Hide();
    return;
  }
  if (text_ != measuredText_) {
    measured_ = Measure(text_);
    measuredText_ = text_;
  }
  LabelPlacementInput input = look.placement;
  input.label = measured_;
  const std::optional<RECT> place = PlaceTimeLabel(input);
  if (!place) {
    Hide();
    return;
  }
  const bool sameSize = place->right - place->left == drawnPlace_.right - drawnPlace_.left &&
                        place->bottom - place->top == drawnPlace_.bottom - drawnPlace_.top;
  if (text_ != drawnText_ || !sameSize) {
    // The system keeps the pixels: nothing is drawn again until the text
    // or the size changes.
    if (!Draw(*place)) {
      Hide();
      return;
    }
  } else if (!::EqualRect(&*place, &drawnPlace_)) {
    ::SetWindowPos(window_.get(), nullptr, place->left, place->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    drawnPlace_ = *place;
  }
  if (!shown_) {
    ::ShowWindow(window_.get(), SW_SHOWNOACTIVATE);
    shown_ = true;
  }
}

void Win32TitleOverlay::Hide() {
  if (!shown_) return;
  shown_ = false;
  if (window_) ::ShowWindow(window_.get(), SW_HIDE);
}

bool Win32TitleOverlay::EnsureWindow() {
  if (window_) return true;
  if (!classRegistered_) return false;
  // Owned by the target: above it, below every window above it, and gone
  // with it. Layered and transparent together, every click goes through
  // to the window below.
  window_.reset(::CreateWindowExW(
      WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kClassName,
      kWindowName, WS_POPUP, 0, 0, 0, 0, target_, nullptr, module_, nullptr));
  if (!window_) {
    ReportOnce(FailedCallText(u"CreateWindowExW", ::GetLastError()) +
               u"; no time label over title bars");
    return false;
  }
  drawnText_.clear();
  drawnPlace_ = RECT{};
  return true;
}

bool Win32TitleOverlay::EnsureFont(UINT dpi) {
  if (font_ && fontDpi_ == dpi) return true;
  LOGFONTW caption{};
  if (!CaptionFontForDpi(dpi, caption)) return false;
  font_.reset(::CreateFontIndirectW(&caption));
  if (!font_) return false;
  fontDpi_ = dpi;
  measuredText_.clear();
  drawnText_.clear();
  return true;
}

SIZE Win32TitleOverlay::Measure(const std::u16string& text) {
  const WindowDc screen(nullptr);
  const MemoryDc dc(screen.get());
  const ScopedSelection font(dc.get(), font_.get());
  const std::wstring wide = ToWide(text);
  SIZE extent{};
  if (!::GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &extent)) {
    return SIZE{};
  }
  return SIZE{extent.cx + 2 * Scaled(6, fontDpi_), extent.cy + Scaled(4, fontDpi_)};
}

bool Win32TitleOverlay::Draw(const RECT& place) {
  const SIZE size{place.right - place.left, place.bottom - place.top};
  const WindowDc screen(nullptr);
  const MemoryDc dc(screen.get());
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const UniqueBitmap bitmap(
      ::CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || bits == nullptr || dc.get() == nullptr) return false;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  const std::size_t count = static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy);
  const std::uint32_t backing =
      (std::uint32_t{kBackingLevel} << 16) | (std::uint32_t{kBackingLevel} << 8) | kBackingLevel;
  for (std::size_t i = 0; i < count; ++i) pixels[i] = backing;
  {
    const ScopedSelection selectedBitmap(dc.get(), bitmap.get());
    const ScopedSelection selectedFont(dc.get(), font_.get());
    ::SetBkMode(dc.get(), TRANSPARENT);
    ::SetTextColor(dc.get(), kText);
    RECT box{0, 0, size.cx, size.cy};
    std::wstring wide = ToWide(text_);
    ::DrawTextW(dc.get(), wide.data(), static_cast<int>(wide.size()), &box,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::GdiFlush();
    // GDI leaves the alpha byte of what it drew at 0; the label is opaque.
    for (std::size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
    POINT destination{place.left, place.top};
    POINT source{0, 0};
    SIZE extent = size;
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    if (!::UpdateLayeredWindow(window_.get(), screen.get(), &destination, &extent, dc.get(),
                               &source, 0, &blend, ULW_ALPHA)) {
      ReportOnce(FailedCallText(u"UpdateLayeredWindow", ::GetLastError()) +
                 u"; no time label over title bars");
      return false;
    }
  }
  drawnText_ = text_;
  drawnPlace_ = place;
  return true;
}

LRESULT CALLBACK Win32TitleOverlay::Procedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      // Clicks belong to the window below.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_NCDESTROY:
      // Its owner went first, taking the label with it.
      if (instance != nullptr && instance->window_.get() == window) {
        static_cast<void>(instance->window_.release());
        instance->shown_ = false;
      }
      break;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void CALLBACK Win32TitleOverlay::WinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object,
                                          LONG child, DWORD, DWORD) {
  // The target's own moves; its carets and controls move all the time.
  if (instance == nullptr || window != instance->target_ || object != OBJID_WINDOW ||
      child != CHILDID_SELF) {
    return;
  }
  if (instance->busy_) {
    instance->look_.reset();  // the next tick reads it again
    return;
  }
  if (event == EVENT_SYSTEM_MINIMIZESTART) {
    instance->look_.reset();  // read again once it is back
    instance->Hide();
    return;
  }
  instance->busy_ = true;
  instance->look_ = instance->ReadLook();
  // A window that only now wants a label has no text made for it yet.
  instance->Apply(instance->text_.empty());
  instance->busy_ = false;
}

}  // namespace stampix::win32
