#include "platform/win32/time_label_thread.h"

#include <cstdint>
#include <utility>

#include "platform/win32/console_output.h"
#include "platform/win32/last_error_text.h"
#include "platform/win32/wide_text.h"

namespace stampix::win32 {

struct TimeLabelThread::Shared {
  HINSTANCE module = nullptr;
  bool classRegistered = false;
  UniqueKernelHandle ready;
  std::mutex mutex;
  std::optional<TimeLabelRequest> pending;  // under mutex
  std::atomic<bool> applyPosted{false};
  std::atomic<bool> reported{false};

  void ReportOnce(const std::u16string& line) {
    if (reported.exchange(true)) return;
    WriteOutput(OutputStream::kErr, u"stampix: " + line + u"\n");
  }
};

namespace {

constexpr const wchar_t* kClassName = L"Quillon.Stampix.TimeLabel";
constexpr const wchar_t* kWindowName = L"Stampix time";
constexpr UINT kApplyMessage = WM_APP + 50;
// Light text on its own dark backing: legible on light and dark title bars
// alike (contrast about 15:1).
constexpr COLORREF kText = RGB(0xF2, 0xF2, 0xF2);
constexpr std::uint8_t kBackingLevel = 0x20;
// How long the end waits for the label's thread.
constexpr DWORD kEndWaitMs = 2000;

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

// The label window and what was drawn in it; lives on the label's thread.
class LabelWindow {
 public:
  explicit LabelWindow(TimeLabelThread::Shared& shared) : shared_(shared) {}
  LabelWindow(const LabelWindow&) = delete;
  LabelWindow& operator=(const LabelWindow&) = delete;

  void Apply(const TimeLabelRequest& request);
  // Its owner went first, taking the label with it.
  void Lost(HWND window) {
    if (window_.get() != window) return;
    static_cast<void>(window_.release());
    shown_ = false;
  }
  // WM_PAINT: the picture drawn last, copied to the window.
  void Paint(HWND window);

 private:
  void Hide();
  bool EnsureWindow();
  bool EnsureFont(UINT dpi);
  SIZE Measure(const std::u16string& text);
  bool EnsureBitmap(SIZE size);
  bool Draw(const RECT& place, const std::u16string& text);

  TimeLabelThread::Shared& shared_;
  HWND owner_ = nullptr;
  UniqueWindow window_;
  // Kept between draws: each screen DC or bitmap made anew costs the
  // system a round of display queries (under Wine a dozen server calls).
  MemoryDc dc_{nullptr};
  UniqueBitmap bitmap_;
  std::uint32_t* pixels_ = nullptr;
  SIZE bitmapSize_{};
  UniqueFont font_;
  UINT fontDpi_ = 0;
  std::u16string measuredText_;
  SIZE measured_{};
  std::u16string drawnText_;
  RECT drawnPlace_{};
  bool shown_ = false;
};

// The window procedure carries no context; one label thread per process,
// and only it touches this.
LabelWindow* threadLabel = nullptr;

void LabelWindow::Apply(const TimeLabelRequest& request) {
  if (request.target != owner_) {
    // A new owner: the label is made anew for it.
    Hide();
    window_.reset();
    owner_ = request.target;
  }
  if (owner_ == nullptr || !request.shown || request.text.empty() || !EnsureFont(request.dpi) ||
      !EnsureWindow()) {
    Hide();
    return;
  }
  if (request.text != measuredText_) {
    measured_ = Measure(request.text);
    measuredText_ = request.text;
  }
  LabelPlacementInput input = request.placement;
  input.label = measured_;
  const std::optional<RECT> place = PlaceTimeLabel(input);
  if (!place) {
    Hide();
    return;
  }
  const bool sameSize = place->right - place->left == drawnPlace_.right - drawnPlace_.left &&
                        place->bottom - place->top == drawnPlace_.bottom - drawnPlace_.top;
  if (request.text != drawnText_ || !sameSize) {
    // The system keeps the pixels: nothing is drawn again until the text
    // or the size changes.
    if (!Draw(*place, request.text)) {
      Hide();
      return;
    }
  } else if (!::EqualRect(&*place, &drawnPlace_)) {
    ::SetWindowPos(window_.get(), nullptr, place->left, place->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    drawnPlace_ = *place;
  }
  if (!shown_ && window_) {
    ::ShowWindow(window_.get(), SW_SHOWNOACTIVATE);
    shown_ = true;
  }
}

void LabelWindow::Hide() {
  if (!shown_) return;
  shown_ = false;
  if (window_) ::ShowWindow(window_.get(), SW_HIDE);
}

bool LabelWindow::EnsureWindow() {
  if (window_) return true;
  if (!shared_.classRegistered) return false;
  // Owned by the target: above it, below every window above it, and gone
  // with it. Layered and transparent together, every click goes through
  // to the window below.
  window_.reset(::CreateWindowExW(
      WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kClassName,
      kWindowName, WS_POPUP, 0, 0, 0, 0, owner_, nullptr, shared_.module, nullptr));
  if (!window_) {
    shared_.ReportOnce(FailedCallText(u"CreateWindowExW", ::GetLastError()) +
                       u"; no time label over title bars");
    return false;
  }
  // Opaque throughout: one alpha for the whole window lets it paint as any
  // window does, a small copy a second, where UpdateLayeredWindow would
  // hand the system a whole new surface each time.
  if (!::SetLayeredWindowAttributes(window_.get(), 0, 255, LWA_ALPHA)) {
    shared_.ReportOnce(FailedCallText(u"SetLayeredWindowAttributes", ::GetLastError()) +
                       u"; no time label over title bars");
    window_.reset();
    return false;
  }
  drawnText_.clear();
  drawnPlace_ = RECT{};
  return true;
}

bool LabelWindow::EnsureFont(UINT dpi) {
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

SIZE LabelWindow::Measure(const std::u16string& text) {
  if (dc_.get() == nullptr) return SIZE{};
  const ScopedSelection font(dc_.get(), font_.get());
  const std::wstring wide = ToWide(text);
  SIZE extent{};
  if (!::GetTextExtentPoint32W(dc_.get(), wide.c_str(), static_cast<int>(wide.size()), &extent)) {
    return SIZE{};
  }
  return SIZE{extent.cx + 2 * Scaled(6, fontDpi_), extent.cy + Scaled(4, fontDpi_)};
}

bool LabelWindow::EnsureBitmap(SIZE size) {
  if (bitmap_ && bitmapSize_.cx == size.cx && bitmapSize_.cy == size.cy) return true;
  bitmap_.reset();
  pixels_ = nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.reset(::CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap_ || bits == nullptr) {
    bitmap_.reset();
    return false;
  }
  pixels_ = static_cast<std::uint32_t*>(bits);
  bitmapSize_ = size;
  return true;
}

bool LabelWindow::Draw(const RECT& place, const std::u16string& text) {
  const SIZE size{place.right - place.left, place.bottom - place.top};
  if (dc_.get() == nullptr || !EnsureBitmap(size)) return false;
  const std::size_t count = static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy);
  const std::uint32_t backing =
      (std::uint32_t{kBackingLevel} << 16) | (std::uint32_t{kBackingLevel} << 8) | kBackingLevel;
  {
    const ScopedSelection selectedBitmap(dc_.get(), bitmap_.get());
    const ScopedSelection selectedFont(dc_.get(), font_.get());
    ::GdiFlush();  // the bitmap's memory is written directly
    for (std::size_t i = 0; i < count; ++i) pixels_[i] = backing;
    ::SetBkMode(dc_.get(), TRANSPARENT);
    ::SetTextColor(dc_.get(), kText);
    RECT box{0, 0, size.cx, size.cy};
    std::wstring wide = ToWide(text);
    ::DrawTextW(dc_.get(), wide.data(), static_cast<int>(wide.size()), &box,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  // Placed only when its place changes.
  if (!::EqualRect(&place, &drawnPlace_) &&
      !::SetWindowPos(window_.get(), nullptr, place.left, place.top, size.cx, size.cy,
                      SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW)) {
    shared_.ReportOnce(FailedCallText(u"SetWindowPos", ::GetLastError()) +
                       u"; no time label over title bars");
    return false;
  }
  // Copied straight in: a paint cycle would cost the system twice the
  // calls. WM_PAINT copies the same picture when the window is uncovered
  // or first shown.
  if (shown_) {
    const WindowDc target(window_.get());
    const ScopedSelection selectedBitmap(dc_.get(), bitmap_.get());
    if (target.get() != nullptr) {
      ::BitBlt(target.get(), 0, 0, size.cx, size.cy, dc_.get(), 0, 0, SRCCOPY);
    }
  }
  drawnText_ = text;
  drawnPlace_ = place;
  return true;
}

void LabelWindow::Paint(HWND window) {
  PAINTSTRUCT paint{};
  const HDC target = ::BeginPaint(window, &paint);
  if (target != nullptr && window == window_.get() && bitmap_ && dc_.get() != nullptr) {
    const ScopedSelection selectedBitmap(dc_.get(), bitmap_.get());
    ::BitBlt(target, 0, 0, bitmapSize_.cx, bitmapSize_.cy, dc_.get(), 0, 0, SRCCOPY);
  }
  ::EndPaint(window, &paint);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      // Clicks belong to the window below.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_PAINT:
      if (threadLabel == nullptr) break;
      threadLabel->Paint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the copy covers all of it
    case WM_NCDESTROY:
      if (threadLabel != nullptr) threadLabel->Lost(window);
      break;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

DWORD WINAPI Run(void* parameter) {
  // The thread holds its share until it ends, whoever ends first.
  const std::unique_ptr<std::shared_ptr<TimeLabelThread::Shared>> owned(
      static_cast<std::shared_ptr<TimeLabelThread::Shared>*>(parameter));
  TimeLabelThread::Shared& shared = **owned;
  // The queue exists once a message has been looked for: posts find it.
  MSG message{};
  ::PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  ::SetEvent(shared.ready.get());
  {
    LabelWindow label(shared);
    threadLabel = &label;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (message.hwnd == nullptr && message.message == kApplyMessage) {
        shared.applyPosted = false;
        std::optional<TimeLabelRequest> request;
        {
          const std::lock_guard lock(shared.mutex);
          request.swap(shared.pending);
        }
        if (request) label.Apply(*request);
        continue;
      }
      ::DispatchMessageW(&message);
    }
    threadLabel = nullptr;
  }  // the label window goes here, on its own thread
  return 0;
}

}  // namespace

TimeLabelThread::TimeLabelThread(HINSTANCE module) : shared_(std::make_shared<Shared>()) {
  shared_->module = module;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &Procedure;
  windowClass.hInstance = module;
  windowClass.lpszClassName = kClassName;
  shared_->classRegistered = ::RegisterClassExW(&windowClass) != 0;
  if (!shared_->classRegistered) {
    shared_->ReportOnce(FailedCallText(u"RegisterClassExW", ::GetLastError()) +
                        u"; no time label over title bars");
    return;
  }
  shared_->ready.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!shared_->ready) {
    shared_->ReportOnce(FailedCallText(u"CreateEventW", ::GetLastError()) +
                        u"; no time label over title bars");
    return;
  }
  auto share = std::make_unique<std::shared_ptr<Shared>>(shared_);
  thread_.reset(::CreateThread(nullptr, 0, &Run, share.get(), 0, &threadId_));
  if (!thread_) {
    shared_->ReportOnce(FailedCallText(u"CreateThread", ::GetLastError()) +
                        u"; no time label over title bars");
    return;
  }
  static_cast<void>(share.release());  // the thread's now
  const HANDLE started[] = {shared_->ready.get(), thread_.get()};
  if (::WaitForMultipleObjects(2, started, FALSE, INFINITE) != WAIT_OBJECT_0) thread_.reset();
}

TimeLabelThread::~TimeLabelThread() {
  if (!thread_) return;
  ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  if (::WaitForSingleObject(thread_.get(), kEndWaitMs) != WAIT_OBJECT_0) {
    shared_->ReportOnce(u"the time label's thread did not end in time");
  }
}

void TimeLabelThread::Request(TimeLabelRequest request) {
  if (!thread_) return;
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->pending = std::move(request);
  }
  // One wake-up in the queue is enough, however many asked for it.
  if (!shared_->applyPosted.exchange(true) &&
      !::PostThreadMessageW(threadId_, kApplyMessage, 0, 0)) {
    shared_->applyPosted = false;
  }
}

}  // namespace stampix::win32
