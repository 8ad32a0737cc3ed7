#pragma once

#include "platform/notify_area.h"

namespace stampix::mdlSysTrayIcon {

// Subscribes the hook to the tray callback for window `form`, then adds the
// icon with the enabled picture.
void SysTrayInit(NotifyArea& area, WindowHandle form, bool timerEnabled);

// Builds the record (kNone becomes the enabled picture; the tip follows
// timerEnabled, not the picture) and sends it with `action`. Returns the
// shell's flag, which no caller acts on.
bool SysTrayIcon(NotifyArea& area, TrayAction action, TrayPicture picture, WindowHandle form,
                 bool timerEnabled);

}  // namespace stampix::mdlSysTrayIcon
