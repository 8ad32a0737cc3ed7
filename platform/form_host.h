#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/tracker/window_text.h"

namespace stampix {

enum class WindowState { kNormal = 0, kMinimized = 1, kMaximized = 2 };

// Mouse pointer over the speed slider's track.
enum class TrackPointer { kDefault, kSizeWestEast };

// What choosing a tray menu entry asks for; a binding hands back which entry
// was chosen and never reads it.
enum class TrayMenuEntry {
  kNone,
  kDisable,
  kOptions,
  kExit,
  kDontStamp,
  kTitleLabel,   // the time over the program's title bar
  kTitleLabels,  // the time over title bars at all
  kStartAtLogin
};

// One entry of the pop-up menu. A separator has no caption and is never
// chosen; captions mark their access key with "&" ("&&" for an ampersand).
struct PopUpMenuItem {
  std::u16string caption;
  TrayMenuEntry entry = TrayMenuEntry::kNone;
  // An on/off entry, drawn with its check state.
  bool checkable = false;
  bool checked = false;
  bool enabled = true;
  bool separator = false;

  bool operator==(const PopUpMenuItem&) const = default;
};

// What the behaviour needs of the options window's toolkit. Implemented by
// each front end; every call is made on the UI thread from a Form1 handler.
// Calls that return bool report whether the toolkit carried them out; Form1
// goes on with its next step either way where its handler says so. No call
// throws: a failure is reported by the result.
class FormHost {
 public:
  virtual ~FormHost() = default;

  virtual bool IsVisible() = 0;
  virtual bool SetVisible(bool visible) = 0;

  virtual WindowState GetWindowState() = 0;
  // Must not call Form1::Form_Resize re-entrantly; the front end raises
  // Form_Resize only for changes the user or the window manager made.
  virtual bool SetWindowState(WindowState state) = 0;

  // Raise above the other windows.
  virtual bool BringToFront() = 0;
  // Give the window the keyboard focus. The first time the window gets it,
  // the focus goes to the format field; later the control that had it keeps it.
  // No effect (and false) while the window is hidden.
  virtual bool SetFocus() = 0;

  // A modal box with the exclamation icon and one OK button. Called before
  // the event loop runs (a notice at start-up), a front end may show it
  // without waiting for it, so that start-up goes on.
  virtual void ShowMessageBox(std::u16string_view text, std::u16string_view title) = 0;
  // The system's default beep.
  virtual void Beep() = 0;

  // Pops up the menu "Main" at the mouse pointer and waits until it closes:
  // items 0..2 are the tray menu's own items of ui/layout.h, any further ones
  // come after them as given. Returns the chosen item's index, or nullopt for
  // none. The front end must not act on the choice itself: Form1 does.
  // Ticks that the toolkit runs while the menu is open are safe: Form1 has
  // finished its state changes before it pops the menu up. The same holds for
  // the message box.
  virtual std::optional<std::size_t> PopUpMenu(std::span<const PopUpMenuItem> items) = 0;

  virtual void SetTrackPointer(TrackPointer pointer) = 0;

  // The options window's own handle: the tray record's hWnd and the hook's
  // watched window.
  virtual WindowHandle FormWindowHandle() = 0;

  // Ends the process at once: the front end leaves its event loop without
  // running any further handler, tick or event of the window.
  virtual void EndProcess() = 0;
};

}  // namespace stampix
