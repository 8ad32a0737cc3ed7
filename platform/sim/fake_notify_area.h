#pragma once

#include <vector>

#include "platform/notify_area.h"
#include "platform/sim/call_log.h"

namespace stampix {

// Records every tray call and keeps whether an icon would now be shown.
// Picture handles are fixed: enabled 11, disabled 12, window icon 13.
class FakeNotifyArea final : public NotifyArea {
 public:
  static constexpr PictureHandle kEnabledHandle = 11;
  static constexpr PictureHandle kDisabledHandle = 12;
  static constexpr PictureHandle kWindowIconHandle = 13;

  explicit FakeNotifyArea(CallLog* log = nullptr) : log_(log) {}

  bool ShellNotifyIcon(TrayAction action, const NotifyIconDataA& data) override;
  PictureHandle PictureHandleOf(TrayPicture picture) override;
  bool SetHookWindow(WindowHandle window) override;
  bool SetHookMessage(std::uint32_t message, bool watched) override;

  // Every later shell call reports failure and changes nothing.
  void FailShell(bool fail) { failShell_ = fail; }

  struct Call {
    TrayAction action;
    NotifyIconDataA data;
  };
  const std::vector<Call>& calls() const { return calls_; }
  bool iconShown() const { return iconShown_; }
  // The record of the icon as last added or modified.
  const NotifyIconDataA& shownRecord() const { return shown_; }
  WindowHandle hookWindow() const { return hookWindow_; }
  const std::vector<std::uint32_t>& watchedMessages() const { return watched_; }

 private:
  CallLog* log_;
  bool failShell_ = false;
  std::vector<Call> calls_;
  bool iconShown_ = false;
  NotifyIconDataA shown_;
  WindowHandle hookWindow_ = 0;
  std::vector<std::uint32_t> watched_;
};

}  // namespace stampix
