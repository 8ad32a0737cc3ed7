#pragma once

#include "platform/notices.h"
#include "platform/win32/shell_notify_area.h"

namespace stampix::win32 {

// Notices as balloons of the tray icon, the one notification place a
// Windows tray program has. Without an icon (/noicon, after the icon went
// at the end) there is none, and the notice comes as a window instead.
class BalloonNotices final : public Notices {
 public:
  explicit BalloonNotices(ShellNotifyArea& area) : area_(area) {}

  bool Show(const Notice& notice) override {
    return area_.ShowNotification(notice.summary, notice.body);
  }

 private:
  ShellNotifyArea& area_;
};

}  // namespace stampix::win32
