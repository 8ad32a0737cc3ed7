#include "tray/sys_tray_icon.h"

#include "tray/notify_icon_record.h"

namespace stampix::mdlSysTrayIcon {

void SysTrayInit(NotifyArea& area, WindowHandle form, bool timerEnabled) {
  // The hook is set before the icon exists, so no early click is lost.
  area.SetHookWindow(form);
  area.SetClicksWatched(true);
  SysTrayIcon(area, TrayAction::kAdd, TrayPicture::kEnabled, form, timerEnabled);
}

bool SysTrayIcon(NotifyArea& area, TrayAction action, TrayPicture picture, WindowHandle form,
                 bool timerEnabled) {
  if (picture == TrayPicture::kNone) picture = TrayPicture::kEnabled;
  return area.ShellNotifyIcon(action, BuildTrayIconRecord(form, picture, timerEnabled));
}

}  // namespace stampix::mdlSysTrayIcon
