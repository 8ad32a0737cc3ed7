#pragma once

#include "platform/form_host.h"
#include "platform/win32/windows_api.h"
#include "ui/events.h"
#include "ui/layout.h"

namespace stampix {
class Form1;
}

namespace stampix::win32 {

// The stamping-speed track, with the bar and the readout drawn on it. Mouse
// and keys go to Form1's speed handlers; the mouse is captured for the whole
// of a drag, so positions beyond the ends arrive too.
class SpeedTrack {
 public:
  static constexpr const wchar_t* kClassName = L"Quillon.Stampix.SpeedTrack";
  static bool Register(HINSTANCE instance);

  SpeedTrack(Form1& form, const ControlEntry& bar, const ControlEntry& readout);
  SpeedTrack(const SpeedTrack&) = delete;
  SpeedTrack& operator=(const SpeedTrack&) = delete;

  // Creates the child window; it belongs to its parent, which destroys it.
  HWND Create(HWND parent, int id, HINSTANCE instance);
  HWND window() const { return window_; }

  void SetDpi(UINT dpi) { dpi_ = dpi; }
  void SetFont(HFONT font) { font_ = font; }
  void SetPointer(TrackPointer pointer);
  // Focus came or went.
  void Redraw();
  // The bar or the readout changed: drawn anew and told to screen readers.
  void ValueChanged();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  // The answer to WM_GETOBJECT for the client area.
  LRESULT AccessibleObject(WPARAM wParam);
  void MouseDown(MouseButtons button, WPARAM wParam, LPARAM lParam);
  void MouseUp(MouseButtons button, WPARAM wParam, LPARAM lParam);
  void CaptureLost(HWND capturer);
  float TwipsX(LPARAM lParam) const;
  float TwipsY(LPARAM lParam) const;

  Form1& form_;
  const ControlEntry& bar_;
  const ControlEntry& readout_;
  HWND window_ = nullptr;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  HFONT font_ = nullptr;
  TrackPointer pointer_ = TrackPointer::kDefault;
  // Buttons pressed on the track and not yet released.
  MouseButtons held_ = MouseButtons::kNone;
};

}  // namespace stampix::win32
