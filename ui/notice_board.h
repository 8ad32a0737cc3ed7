#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/form_host.h"
#include "platform/notices.h"

namespace stampix {

// How this start tells the user where Stampix went.
enum class Welcome {
  kTrayIcon,         // the icon is in the tray
  kNoTrayOnDesktop,  // no tray: launching again is the way in
  kNoIconAsked,      // started with /noicon
};

// The failures the user must learn of, since a program started from a menu
// or at login has nobody reading its standard error.
enum class Failure {
  kSettingsUnreadable,  // the options start from the defaults and are not saved
  kSettingsNotSaved,    // this run's changes are lost
  kStartAtLogin,        // the login entry could not be changed
  kStartRefused,        // the instance check could not be made
  kCount
};

// Whether a failure may be told in a window that waits for the user: not
// while the desktop session ends or a signal asks the program to go.
enum class MayWait { kYes, kNo };

Notice WelcomeNotice(Welcome welcome);
// detail: the reason as the platform gave it (may be empty); where: how the
// user finds the settings (a path; empty for none).
Notice FailureNotice(Failure failure, std::u16string_view detail, std::u16string_view where);

// Shows the notices of one run: in the desktop's notification place where
// there is one, otherwise the welcome opens the options window and a
// failure comes as a message box. A failure is told once per run, except a
// refused login switch, which answers the user's choice each time.
class NoticeBoard {
 public:
  // desktop: null where the front end has no notification place. host:
  // null before the options window exists (failures then go unshown where
  // the desktop cannot take them).
  NoticeBoard(Notices* desktop, FormHost* host, std::u16string settingsName = {})
      : desktop_(desktop), host_(host), settingsName_(std::move(settingsName)) {}

  // openWindow: whether the options window stands in where the desktop has
  // no notifications.
  void ShowWelcome(Welcome welcome, bool openWindow = true);
  // Returns whether the notice reached the user (now or earlier this run).
  bool ShowFailure(Failure failure, std::u16string_view detail = {},
                   MayWait mayWait = MayWait::kYes);

 private:
  Notices* desktop_;
  FormHost* host_;
  std::u16string settingsName_;
  std::array<bool, static_cast<std::size_t>(Failure::kCount)> told_{};
};

}  // namespace stampix
