#include "platform/win32/speed_track.h"

#include <oleacc.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/win32/dpi.h"
#include "platform/win32/native_handles.h"
#include "platform/win32/wide_text.h"
#include "ui/form1.h"
#include "ui/speed_slider.h"

namespace stampix::win32 {
namespace {

// GetKeyState is negative while a key is down. It reports the keys as they were when the current
// message was posted, so a slow handler still sees the right state.
ShiftKeys ShiftBits() {
  ShiftKeys bits = ShiftKeys::kNone;
  if (::GetKeyState(VK_SHIFT) < 0) bits |= ShiftKeys::kShift;
  if (::GetKeyState(VK_CONTROL) < 0) bits |= ShiftKeys::kCtrl;
  if (::GetKeyState(VK_MENU) < 0) bits |= ShiftKeys::kAlt;
  return bits;
}

MouseButtons ButtonBits(WPARAM wParam) {
  MouseButtons bits = MouseButtons::kNone;
  if (wParam & MK_LBUTTON) bits |= MouseButtons::kLeft;
  if (wParam & MK_RBUTTON) bits |= MouseButtons::kRight;
  if (wParam & MK_MBUTTON) bits |= MouseButtons::kMiddle;
  return bits;
}

// The far edges are converted from the sums in twips, so each edge is rounded once instead of
// adding a rounded width to a rounded start.
RECT TwipsRect(const ControlEntry& item, UINT dpi) {
  return RECT{TwipsToPixels(item.left, dpi), TwipsToPixels(item.top, dpi),
              TwipsToPixels(item.left + item.width, dpi),
              TwipsToPixels(item.top + item.height, dpi)};
}

Rgb ToRgb(COLORREF colour) { return {GetRValue(colour), GetGValue(colour), GetBValue(colour)}; }

// The readout's colour over a system colour, preferring another system colour.
COLORREF ReadoutColour(int background, int preferred) {
  const Rgb chosen =
      ReadoutColourOver(ToRgb(::GetSysColor(background)), ToRgb(::GetSysColor(preferred)));
  return RGB(chosen.red, chosen.green, chosen.blue);
}

}  // namespace

bool SpeedTrack::Register(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  // Registering again in the same process is refused with this error, but the class is there and
  // usable, so it counts as success.
  return ::RegisterClassExW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

SpeedTrack::SpeedTrack(Form1& form, const ControlEntry& bar, const ControlEntry& readout)
    : form_(form), bar_(bar), readout_(readout) {}

HWND SpeedTrack::Create(HWND parent, int id, HINSTANCE instance) {
  // The window text is what a screen reader names the control by.
  const ControlEntry* track = EntryFor(ControlRole::kSpeedTrack);
  const std::wstring name = track != nullptr ? ToWide(AccessibleNameOf(*track)) : L"";
  window_ = ::CreateWindowExW(0, kClassName, name.c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
  return window_;
}

void SpeedTrack::SetPointer(TrackPointer pointer) {
  // Kept for later WM_SETCURSOR messages. Those stop while the mouse is captured, which is why the
  // pointer is also set directly below during a drag.
  pointer_ = pointer;
  POINT cursor{};
  // Change the pointer at once when it is over the track or the track holds the mouse.
  if (::GetCursorPos(&cursor) &&
      (::WindowFromPoint(cursor) == window_ || ::GetCapture() == window_)) {
    ::SetCursor(
        ::LoadCursorW(nullptr, pointer == TrackPointer::kSizeWestEast ? IDC_SIZEWE : IDC_ARROW));
  }
}

void SpeedTrack::Redraw() {
  // No erase is asked for, because Paint covers the whole client area itself.
  if (window_ != nullptr) ::InvalidateRect(window_, nullptr, FALSE);
}

void SpeedTrack::ValueChanged() {
  Redraw();
  if (window_ != nullptr) {
    ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window_, OBJID_CLIENT, CHILDID_SELF);
  }
}

LRESULT SpeedTrack::AccessibleObject(WPARAM wParam) {
  // The system's own trackbar proxy: it gives the slider role and reads the
  // value and range through the TBM_ messages answered below.
  IAccessible* raw = nullptr;
  if (FAILED(::CreateStdAccessibleProxyW(window_, TRACKBAR_CLASSW, OBJID_CLIENT, IID_IAccessible,
                                         reinterpret_cast<void**>(&raw)))) {
    return ::DefWindowProcW(window_, WM_GETOBJECT, wParam, OBJID_CLIENT);
  }
  const std::unique_ptr<IAccessible, void (*)(IAccessible*)> proxy(
      raw, [](IAccessible* object) { object->Release(); });
  return ::LresultFromObject(IID_IAccessible, wParam, proxy.get());
}

LRESULT CALLBACK SpeedTrack::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    // Set here and not only in Create: further messages arrive before CreateWindowExW returns, and
    // Handle already uses window_.
    static_cast<SpeedTrack*>(create->lpCreateParams)->window_ = window;
  }
  auto* self = reinterpret_cast<SpeedTrack*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that come before WM_NCCREATE have no object yet.
  if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

// The coordinates are signed: with the mouse captured, a point left of the track is negative. At
// 96 dpi a pixel is 15 twips, so -10 pixels become -150.
float SpeedTrack::TwipsX(LPARAM lParam) const { return PixelsToTwips(GET_X_LPARAM(lParam), dpi_); }
float SpeedTrack::TwipsY(LPARAM lParam) const { return PixelsToTwips(GET_Y_LPARAM(lParam), dpi_); }

void SpeedTrack::MouseDown(MouseButtons button, WPARAM, LPARAM lParam) {
  ::SetFocus(window_);
  // Only the first button takes the capture; a second one pressed during a drag just joins held_.
  if (held_ == MouseButtons::kNone) ::SetCapture(window_);
  held_ |= button;
  form_.picSpeed_MouseDown(button, ShiftBits(), TwipsX(lParam), TwipsY(lParam));
}

void SpeedTrack::MouseUp(MouseButtons button, WPARAM, LPARAM lParam) {
  // A press that began elsewhere, or one already ended by CaptureLost, must not reach the form as
  // a release.
  if ((held_ & button) == MouseButtons::kNone) return;
  // The button has to leave held_ before the capture is released. ReleaseCapture sends
  // WM_CAPTURECHANGED at once, and CaptureLost would otherwise report a second release. With left
  // and right held, letting go of left keeps the capture for right.
  held_ &= ~button;
  if (held_ == MouseButtons::kNone && ::GetCapture() == window_) ::ReleaseCapture();
  form_.picSpeed_MouseUp(button, ShiftBits(), TwipsX(lParam), TwipsY(lParam));
}

void SpeedTrack::CaptureLost(HWND capturer) {
  // The release went elsewhere (another window took the mouse): end the drag
  // as if it had come here, or the bar would follow a free pointer.
  if (held_ != MouseButtons::kNone && capturer != window_) {
    const MouseButtons held = held_;
    // Cleared before the form is called, so a button-up that still arrives is ignored. All buttons
    // held go out in one call, at 0, 0 because this message carries no position.
    held_ = MouseButtons::kNone;
    form_.picSpeed_MouseUp(held, ShiftBits(), 0, 0);
  }
}

LRESULT SpeedTrack::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      MouseDown(MouseButtons::kLeft, wParam, lParam);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      MouseDown(MouseButtons::kRight, wParam, lParam);
      return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      MouseDown(MouseButtons::kMiddle, wParam, lParam);
      return 0;
    case WM_LBUTTONUP:
      MouseUp(MouseButtons::kLeft, wParam, lParam);
      return 0;
    case WM_RBUTTONUP:
      MouseUp(MouseButtons::kRight, wParam, lParam);
      return 0;
    case WM_MBUTTONUP:
      MouseUp(MouseButtons::kMiddle, wParam, lParam);
      return 0;
    case WM_MOUSEMOVE:
      form_.picSpeed_MouseMove(ButtonBits(wParam), ShiftBits(), TwipsX(lParam), TwipsY(lParam));
      return 0;
    case WM_CAPTURECHANGED:
      CaptureLost(reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(::LoadCursorW(
            nullptr, pointer_ == TrackPointer::kSizeWestEast ? IDC_SIZEWE : IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_GETOBJECT:
      if (static_cast<LONG>(lParam) == OBJID_CLIENT) return AccessibleObject(wParam);
      break;
    case TBM_GETPOS:
      return form_.TimerInterval();
    case TBM_GETRANGEMIN:
      return kMinInterval;
    case TBM_GETRANGEMAX:
      return kMaxInterval;
    case WM_KEYDOWN:
      form_.picSpeed_KeyDown(static_cast<VirtualKey>(wParam), ShiftBits());
      return 0;
    case WM_SYSKEYDOWN:
      // With Alt held the arrows come as system keys; they move the bar as
      // with Shift or Ctrl. The key still goes on to DefWindowProc: unseen,
      // it would take the release of Alt for Alt alone and open menu mode.
      if (wParam == VK_LEFT || wParam == VK_RIGHT) {
        form_.picSpeed_KeyDown(static_cast<VirtualKey>(wParam), ShiftBits());
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Redraw();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

void SpeedTrack::Paint() {
  PAINTSTRUCT paint{};
  const HDC target = ::BeginPaint(window_, &paint);
  RECT client{};
  ::GetClientRect(window_, &client);

  // Drawn off screen first: a drag repaints at every mouse move.
  const MemoryDc memory(target);
  const HDC dc = memory.get();
  const UniqueBitmap bitmap(::CreateCompatibleBitmap(target, client.right, client.bottom));
  {
    const ScopedSelection useBitmap(dc, bitmap.get());
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
    RECT barRect = TwipsRect(bar_, dpi_);
    // At least one pixel: at 1 ms the bar is 1 twip wide.
    barRect.right = barRect.left + BarDevicePixels(form_.SpeedBarWidth(),
                                                   static_cast<double>(dpi_) / kTwipsPerInch);
    ::FillRect(dc, &barRect, ::GetSysColorBrush(COLOR_HIGHLIGHT));

    RECT textRect = TwipsRect(readout_, dpi_);
    const std::wstring readout = ToWide(form_.SpeedReadout());
    const ScopedSelection useFont(dc, font_);
    ::SetBkMode(dc, TRANSPARENT);
    // Each part of the readout in the colour that reads over what it covers.
    const auto drawReadout = [&](COLORREF colour) {
      ::SetTextColor(dc, colour);
      ::DrawTextW(dc, readout.c_str(), static_cast<int>(readout.size()), &textRect,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    };
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, barRect.left, barRect.top, barRect.right, barRect.bottom);
    drawReadout(ReadoutColour(COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT));
    ::RestoreDC(dc, saved);
    const int savedAgain = ::SaveDC(dc);
    ::ExcludeClipRect(dc, barRect.left, barRect.top, barRect.right, barRect.bottom);
    drawReadout(ReadoutColour(COLOR_WINDOW, COLOR_WINDOWTEXT));
    ::RestoreDC(dc, savedAgain);

    if (::GetFocus() == window_) {
      // Two pixels in the text colour: a dotted focus rectangle is lost on
      // the bar.
      const int width = std::max(1, TwipsToPixels(2 * kTwipsPerPixel, dpi_));
      const UniqueBrush frame(::CreateSolidBrush(::GetSysColor(COLOR_WINDOWTEXT)));
      RECT edge = client;
      for (int i = 0; i < width; ++i) {
        ::FrameRect(dc, &edge, frame.get());
        ::InflateRect(&edge, -1, -1);
      }
    }
    ::BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  }
  ::EndPaint(window_, &paint);
}

}  // namespace stampix::win32
