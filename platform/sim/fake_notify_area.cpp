#include "platform/sim/fake_notify_area.h"

#include <string>

namespace stampix {

bool FakeNotifyArea::ShellNotifyIcon(TrayAction action, const TrayIconRecord& data) {
  if (log_ != nullptr) log_->Add("tray." + std::to_string(static_cast<int>(action)));
  calls_.push_back({action, data});
  // The call is already recorded here, so calls() lists failed ones too.
  if (failShell_) return false;
  switch (action) {
    case TrayAction::kAdd:
      if (iconShown_) return false;
      iconShown_ = true;
      shown_ = data;
      return true;
    case TrayAction::kModify:
      if (!iconShown_) return false;
      shown_ = data;
      return true;
    case TrayAction::kDelete:
      if (!iconShown_) return false;
      // shown_ keeps the deleted icon's record.
      iconShown_ = false;
      return true;
  }
  return false;
}

bool FakeNotifyArea::SetHookWindow(WindowHandle window) {
  if (log_ != nullptr) log_->Add("hook.window");
  hookWindow_ = window;
  return true;
}

bool FakeNotifyArea::SetClicksWatched(bool watched) {
  if (log_ != nullptr) log_->Add("hook.clicks");
  watched_ = watched;
  return true;
}

}  // namespace stampix
