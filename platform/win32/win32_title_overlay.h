#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/skip/title_label_choices.h"
#include "core/tracker/window_text.h"
#include "platform/win32/native_handles.h"
#include "platform/win32/time_label_thread.h"
#include "platform/win32/title_label_rule.h"

namespace stampix::win32 {

// A label with the stamp's time over the title bar of a front window that
// draws its own, where the caption text is seen by nobody. A layered,
// click-through, never-activated tool window owned by that window: it stays
// right above it and below whatever is above it, and no taskbar or Alt+Tab
// lists it. The window lives on a thread of its own (TimeLabelThread).
//
// It follows the window's moves at once through a WinEvent hook on the
// window's thread, and on every tick too: Wine raises no such event for
// other programs' windows. It hides while a menu or the task switcher owns
// the focus (the desktop's WinEvents for them), and shows again at their
// end.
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

 private:
  struct Look {
    bool inView = false;
    TitleBarKind kind = TitleBarKind::kNotAProgramWindow;
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    LabelPlacementInput placement;
  };

  static void CALLBACK WinEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                LONG child, DWORD thread, DWORD time);
  void Retarget(HWND target);
  std::optional<Look> ReadLook() const;
  // compose: the text is made anew (a tick), not kept (a move).
  void Apply(bool compose);
  void Hide();
  // A menu or the switcher started or ended; true for one of those events.
  bool FocusTakenOrGiven(DWORD event);
  bool FocusTaken() const { return menus_ > 0 || popups_ > 0 || switching_; }
  void ReportOnce(const std::u16string& line);

  bool reported_ = false;
  HWND target_ = nullptr;
  // Location changes and minimising of the target's thread.
  std::array<UniqueWinEventHook, 2> hooks_;
  // Menus and the switcher anywhere on the desktop.
  std::array<UniqueWinEventHook, 2> focusHooks_;
  int menus_ = 0;   // menu bars in menu mode
  int popups_ = 0;  // pop-up menus open
  bool switching_ = false;
  std::optional<Look> look_;
  std::function<std::u16string()> textSource_;
  LabelChoice choice_ = LabelChoice::kAsDetected;
  std::u16string text_;
  // What the label's thread was last asked for.
  HWND requestedTarget_ = nullptr;
  bool requestedShown_ = false;
  TimeLabelRequest lastShown_;
  TimeLabelThread label_;
};

}  // namespace stampix::win32
