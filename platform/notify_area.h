#pragma once

#include <cstdint>
#include <string>

#include "core/tracker/window_text.h"

namespace stampix {

// What a tray call does to the icon.
enum class TrayAction { kAdd, kModify, kDelete };

// The pictures a tray call can carry. kNone stands for "no picture given";
// the tray module replaces it by kEnabled, so a binding never sees it.
enum class TrayPicture { kNone, kEnabled, kDisabled, kWindowIcon };

// What the user did to the icon. A double click comes after the press of
// its first click; the keyboard's select counts as a left press.
enum class TrayClick { kLeftPress, kLeftRelease, kLeftDoubleClick, kRightPress };

// What every tray call sends, whatever the action: the window its clicks go
// to, its picture and its tip. The program has one icon.
struct TrayIconRecord {
  WindowHandle window = 0;  // the options window
  TrayPicture picture = TrayPicture::kEnabled;
  std::u16string tip;  // exactly the text to show, no terminator or padding

  bool operator==(const TrayIconRecord&) const = default;
};

// The notification area and the hook that delivers the icon's clicks.
// Implemented by each front end; no call throws.
//
// Binding contract: once SetHookWindow and SetClicksWatched(true) have been
// called, every click on the icon must be delivered to
// Form1::Msghook1_Message(click) on the UI thread.
class NotifyArea {
 public:
  virtual ~NotifyArea() = default;

  // Adds, changes or removes the icon. Returns the shell's success flag,
  // which callers do not act on.
  virtual bool ShellNotifyIcon(TrayAction action, const TrayIconRecord& icon) = 0;

  // The hook subscription: the watched window and whether its clicks are
  // delivered.
  virtual bool SetHookWindow(WindowHandle window) = 0;
  virtual bool SetClicksWatched(bool watched) = 0;
};

}  // namespace stampix
