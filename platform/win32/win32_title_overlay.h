#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/skip/title_label_choices.h"
#include "core/tracker/window_text.h"
#include "platform/win32/native_handles.h"
#include "platform/win32/title_label_rule.h"

namespace stampix::win32 {

// A label with the stamp's time over the title bar of a front window that
// draws its own, where the caption text is seen by nobody. A layered,
// click-through, never-activated tool window owned by that window: it stays
// right above it and below whatever is above it, and no taskbar or Alt+Tab
// lists it.
//
// It follows the window's moves at once through a WinEvent hook on the
// window's thread, and on every tick too: Wine raises no such event for
// other programs' windows.
//
// Not thread-safe: every call on the UI thread.
class Win32TitleOverlay {
 public:
  explicit Win32TitleOverlay(HINSTANCE module);
  ~Win32TitleOverlay();
  Win32TitleOverlay(const Win32TitleOverlay&) = delete;
  Win32TitleOverlay& operator=(const Win32TitleOverlay&) = delete;

  // The window the stamp is in (0 for none) and the label's text, made only
  // while a label shows: composing it costs as much as the stamp. choice:
  // the user's for the window's program; forced on, the label shows over a
  // caption the system draws too.
  void Follow(WindowHandle window, const std::function<std::u16string()>& text,
              LabelChoice choice = LabelChoice::kAsDetected);

  bool shown() const { return shown_; }

 private:
  struct Look {
    bool inView = false;
    TitleBarKind kind = TitleBarKind::kNotAProgramWindow;
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    LabelPlacementInput placement;
  };

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static void CALLBACK WinEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                LONG child, DWORD thread, DWORD time);
  void Retarget(HWND target);
  std::optional<Look> ReadLook() const;
  // compose: the text is made anew (a tick), not kept (a move).
  void Apply(bool compose);
  void Hide();
  bool EnsureWindow();
  bool EnsureFont(UINT dpi);
  SIZE Measure(const std::u16string& text);
  bool Draw(const RECT& place);
  void ReportOnce(const std::u16string& line);

  HINSTANCE module_;
  bool classRegistered_ = false;
  bool reported_ = false;

  HWND target_ = nullptr;
  // Location changes and minimising of the target's thread.
  std::array<UniqueWinEventHook, 2> hooks_;
  std::optional<Look> look_;
  std::function<std::u16string()> textSource_;
  LabelChoice choice_ = LabelChoice::kAsDetected;
  std::u16string text_;

  UniqueWindow window_;
  UniqueFont font_;
  UINT fontDpi_ = 0;
  std::u16string measuredText_;
  SIZE measured_{};
  std::u16string drawnText_;
  RECT drawnPlace_{};
  bool shown_ = false;
  // Set while the label is being changed: showing a window owned by another
  // thread's may dispatch that thread's events to us meanwhile.
  bool busy_ = false;
};

}  // namespace stampix::win32
