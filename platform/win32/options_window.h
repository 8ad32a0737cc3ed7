#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/form_host.h"
#include "platform/win32/control_fonts.h"
#include "platform/win32/native_handles.h"
#include "platform/win32/shell_notify_area.h"
#include "platform/win32/speed_track.h"
#include "ui/events.h"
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
  // Once Form1 has ended the process: no tick may run any more.
  bool ended() const { return ended_; }

  // Called when the user changes the regional settings.
  void OnRegionalSettingsChange(std::function<void()> listener) {
    regionalSettingsChanged_ = std::move(listener);
  }

  // FormHost
  bool IsVisible() override;
  bool SetVisible(bool visible) override;
  WindowState GetWindowState() override;
  bool SetWindowState(WindowState state) override;
  bool BringToFront() override;
  bool SetFocus() override;
  void ShowMessageBox(std::u16string_view text, std::u16string_view title) override;
  void Beep() override;
  std::optional<std::size_t> PopUpMenu(std::span<const PopUpMenuItem> items) override;
  void SetTrackPointer(TrackPointer pointer) override;
  WindowHandle FormWindowHandle() override;
  void EndProcess() override;

  // FormView
  void SetPresets(std::span<const std::u16string_view> presets) override;
  void SetVersionLabel(const std::u16string& label) override;
  void SetTemplateText(const std::u16string& text) override;
  void SetAmPm(int value) override;
  void SetRuleList(std::span<const std::u16string> entries, int selection) override;
  void SetRuleInput(const std::u16string& text) override;
  void SetRuleButtons(const RuleButtonStates& states) override;
  void SetSpeed(float barWidth, const std::u16string& readout) override;
  void SetMenuCheck(bool checked) override;
  void SetSkippedPrograms(const std::u16string& note) override;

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
  // The messages of the window itself, after the tray's.
  LRESULT WindowMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Keeps the focused control over a deactivation and gives it back on
  // activation; true when the focus was set here.
  bool Activate(bool active);
  void MoveToDpi(UINT dpi, const RECT& suggested);
  void Command(int code, HWND control);
  void TemplateCommand(int code);  // the format field's notifications
  void RuleListCommand(int code);  // the remove/replace rule list's
  void CloseRequest(UnloadMode mode);
  void CreateControls();
  // One factory per kind of control; each notes the windows Form1's parts
  // are mirrored into. nullptr for what the window paints itself.
  HWND CreateControl(const ControlEntry& item, int id);
  HWND CreateNative(const ControlEntry& item, int id, const wchar_t* className, DWORD style,
                    DWORD exStyle, std::u16string_view text);
  HWND CreateNative(const ControlEntry& item, int id, const wchar_t* className, DWORD style,
                    DWORD exStyle);
  HWND CreateLabel(const ControlEntry& item, int id);
  HWND CreateRuleInput(const ControlEntry& item, int id);
  HWND CreateRuleButton(const ControlEntry& item, int id);
  HWND CreateSpeedTrack(int id);
  void AddTooltips();
  void ShowSkippedProgramsNote(std::wstring note);
  void ApplyDpi(UINT dpi);
  void Paint();
  std::wstring ButtonCaption(const ControlEntry& item) const;
  void DrawSymbolButton(const DRAWITEMSTRUCT& draw) const;
  void SetTextIfDifferent(HWND control, const std::u16string& text);
  class Mirroring;
  // Whether the window is there to mirror into.
  bool Mirrors() const;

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
  std::array<HWND, kRuleButtons.size()> ruleButtons_{};
  HWND tooltips_ = nullptr;
  std::wstring skippedNote_;
  HWND focus_ = nullptr;
  UINT taskbarCreated_ = 0;

  // Set while this code writes into a control or changes the window's state,
  // so that only what the user does reaches Form1.
  bool mirroring_ = false;
  bool changingState_ = false;
  // The state to take when a hidden window is next shown.
  std::optional<WindowState> pendingState_;
  bool ended_ = false;
  std::function<void()> regionalSettingsChanged_;
};

}  // namespace stampix::win32
