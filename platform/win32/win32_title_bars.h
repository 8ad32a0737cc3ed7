#pragma once

#include "core/skip/title_bars.h"
#include "platform/win32/title_label_rule.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {

// SM_... at a window's DPI, where the system can tell; scaled from the
// system DPI's otherwise.
int MetricForDpi(int index, UINT dpi);

// The DPI a window's pixels are seen at: its own where it scales itself
// per monitor, its monitor's where the system stretches it (a program
// unaware of DPI, or aware of the system's only, on a monitor at another
// scale); its own where the system cannot tell.
UINT ShownDpiOf(HWND window);

// What a window is as far as the time label goes, read from it afresh:
// class, styles, owner and where its client area starts. kNotAProgramWindow
// for a window that is gone.
TitleBarKind TitleBarKindOf(HWND window);

// The same rule the label follows, for the tray menu's check of the label
// over the program in front.
class Win32TitleBars final : public TitleBars {
 public:
  bool DrawsOwnTitleBar(WindowHandle window) override;
};

}  // namespace stampix::win32
