#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/instance_check.h"
#include "platform/x11/lock_file_instance_check.h"
#include "platform/x11/x11_instance_selection.h"

namespace stampix {

// The instance check of the X11 program: one instance per display. The
// display's selection decides, whoever started the other copy and from
// wherever; the same user's second launch sends its show request to the
// instance of its own display. The user's lock file, named after the
// display, then guards the settings and runtime files against a copy of
// an older kind on the same display.
class DisplayInstanceCheck final : public InstanceCheck {
 public:
  // displayName null: $DISPLAY.
  explicit DisplayInstanceCheck(const char* displayName);
  DisplayInstanceCheck(const DisplayInstanceCheck&) = delete;
  DisplayInstanceCheck& operator=(const DisplayInstanceCheck&) = delete;

  bool AnotherInstanceRunning() override { return anotherRunning_; }
  ShowRequestRoute SendShowRequest() override;

  // Why this launch must not stamp (another user's instance on this
  // display, a check that could not be made); empty when it may.
  const std::string& refusal() const { return refusal_; }
  // Why a second launch's show request did not reach the instance.
  const std::string& sendFailure() const { return sendFailure_; }

  // For the running instance, from inside the Qt loop: onShow for each show
  // request, onLost once when another client took the selection from us.
  void Watch(std::function<void()> onShow, std::function<void()> onLost);

 private:
  void Arrived();

  X11InstanceSelection selection_;
  std::optional<LockFileInstanceCheck> lock_;
  bool anotherRunning_ = false;
  std::string refusal_;
  std::string sendFailure_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> onShow_;
  std::function<void()> onLost_;
};

}  // namespace stampix
