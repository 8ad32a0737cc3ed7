#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/form_host.h"
#include "platform/win32/control_fonts.h"
#include "platform/win32/native_handles.h"
#include "platform/win32/shell_notify_area.h"
#include "platform/win32/speed_track.h"
#include "ui/form_view.h"
#include "ui/layout.h"

namespace stampix {
class Form1;
}

namespace stampix::win32 {

// Form1 as a real Win32 window built from the layout table: native controls
// raise Form1's handlers, and Form1's changes come back through FormView.
class OptionsWindow final : public FormHost, public FormView {
 public:
  static constexpr const wchar_t* kClassName = L"Quillon.Stampix.Options";
  static constexpr int kIconResource = 1;

  OptionsWindow(HINSTANCE instance, ShellNotifyArea& notifyArea);
  ~OptionsWindow() override;
  OptionsWindow(const OptionsWindow&) = delete;
  OptionsWindow& operator=(const OptionsWindow&) = delete;

  // Creates the window hidden, with all its controls, bound to form.
  bool Create(Form1& form);
  // The event loop; returns when Form1 has ended the process.
  int Run();

  HWND window() const { return window_.get(); }

  // FormHost
  bool IsVisible() override;
  bool SetVisible(bool visible) override;
  WindowState GetWindowState() override;
  bool SetWindowState(WindowState state) override;
  bool BringToFront() override;
  bool SetFocus() override;
  void ShowMessageBox(std::u16string_view text, std::u16string_view title) override;
  void Beep() override;
  int PopUpMenu(std::span<const PopUpMenuItem> items) override;
  void SetTrackPointer(TrackPointer pointer) override;
  WindowHandle FormWindowHandle() override;
  void EndProcess() override;

  // FormView
  void Changed(FormPart part) override;

 private:
  struct Control {
    const ControlEntry* item = nullptr;
    HWND window = nullptr;
    int id = 0;
    std::wstring tooltip;
  };

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK RuleInputProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR self);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Command(int id, int code, HWND control);
  void CloseRequest(std::int16_t mode);
  void CreateControls();
  void AddTooltips();
  void ShowSkippedProgramsNote(std::wstring note);
  void ApplyDpi(UINT dpi);
  void Paint();
  std::wstring ButtonCaption(const ControlEntry& item) const;
  HWND ControlWindow(std::string_view name) const;
  void SetTextIfDifferent(HWND control, const std::u16string& text);

  HINSTANCE instance_;
  ShellNotifyArea& notifyArea_;
  Form1* form_ = nullptr;
  UniqueWindow window_;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  std::unique_ptr<ControlFonts> fonts_;
  UniqueIcon bigIcon_;
  UniqueIcon smallIcon_;
  UniqueIcon logo_;
  bool marlett_ = false;
  std::vector<Control> controls_;
  std::unique_ptr<SpeedTrack> track_;
  HWND format_ = nullptr;
  HWND ampm_ = nullptr;
  HWND ruleInput_ = nullptr;
  HWND ruleList_ = nullptr;
  HWND version_ = nullptr;
  std::array<HWND, 4> ruleButtons_{};
  HWND tooltips_ = nullptr;
  std::wstring skippedNote_;
  HWND focus_ = nullptr;
  UINT taskbarCreated_ = 0;

  bool timerRunning_ = false;
  UINT timerInterval_ = 0;
  // Set while this code writes into a control or changes the window's state,
  // so that only what the user does reaches Form1.
  bool mirroring_ = false;
  bool changingState_ = false;
  // The state to take when a hidden window is next shown.
  std::optional<WindowState> pendingState_;
  bool ended_ = false;
};

}  // namespace stampix::win32
