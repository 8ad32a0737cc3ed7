#pragma once

#include <vector>

#include "platform/notify_area.h"
#include "platform/sim/call_log.h"

namespace stampix {

// Records every tray call and keeps whether an icon would now be shown.
class FakeNotifyArea final : public NotifyArea {
 public:
  explicit FakeNotifyArea(CallLog* log = nullptr) : log_(log) {}

  bool ShellNotifyIcon(TrayAction action, const TrayIconRecord& icon) override;
  bool SetHookWindow(WindowHandle window) override;
  bool SetClicksWatched(bool watched) override;

  // The shell was restarted and has forgotten the icon.
  void ForgetIcon() { iconShown_ = false; }
  // Every later shell call reports failure and changes nothing.
  void FailShell(bool fail) { failShell_ = fail; }

  struct Call {
    TrayAction action;
    TrayIconRecord data;
  };
  const std::vector<Call>& calls() const { return calls_; }
  bool iconShown() const { return iconShown_; }
  // The record of the icon as last added or modified.
  const TrayIconRecord& shownRecord() const { return shown_; }
  WindowHandle hookWindow() const { return hookWindow_; }
  bool clicksWatched() const { return watched_; }

 private:
  CallLog* log_;
  bool failShell_ = false;
  std::vector<Call> calls_;
  bool iconShown_ = false;
  TrayIconRecord shown_;
  WindowHandle hookWindow_ = 0;
  bool watched_ = false;
};

}  // namespace stampix
