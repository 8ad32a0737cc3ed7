#include "platform/x11/display_instance_check.h"

#include <cstdlib>
#include <utility>

namespace stampix {

DisplayInstanceCheck::DisplayInstanceCheck(const char* displayName) : selection_(displayName) {
  using Outcome = X11InstanceSelection::Outcome;
  switch (selection_.outcome()) {
    case Outcome::kOwnedByUs:
      anotherRunning_ = true;
      return;
    case Outcome::kOwnedByOther:
      refusal_ =
          "Stampix already runs on this display for someone else (" + selection_.failure() + ")";
      return;
    case Outcome::kFailed:
      refusal_ =
          "cannot tell whether Stampix already runs on this display (" + selection_.failure() + ")";
      return;
    case Outcome::kOwned:
      break;
  }
  const char* name = displayName != nullptr ? displayName : std::getenv("DISPLAY");
  lock_.emplace(LockFileInstanceCheck::DefaultPath(name != nullptr ? name : ""));
  if (!lock_->failure().empty()) {
    // Two instances would stamp each other's stamps into every title.
    refusal_ = "cannot tell whether Stampix already runs (" + lock_->failure() + ")";
  } else if (lock_->AnotherInstanceRunning()) {
    // One that knows no selection; it answers the store's request.
    anotherRunning_ = true;
  }
}

ShowRequestRoute DisplayInstanceCheck::SendShowRequest() {
  if (selection_.outcome() != X11InstanceSelection::Outcome::kOwnedByUs) {
    return ShowRequestRoute::kSettingsStore;
  }
  if (selection_.SendShowRequest()) return ShowRequestRoute::kDelivered;
  sendFailure_ = selection_.failure();
  return ShowRequestRoute::kFailed;
}

void DisplayInstanceCheck::Watch(std::function<void()> onShow, std::function<void()> onLost) {
  if (selection_.outcome() != X11InstanceSelection::Outcome::kOwned) return;
  onShow_ = std::move(onShow);
  onLost_ = std::move(onLost);
  notifier_ = std::make_unique<QSocketNotifier>(selection_.fileDescriptor(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Arrived(); });
  // What came before the watch began.
  Arrived();
}

void DisplayInstanceCheck::Arrived() {
  const X11InstanceSelection::Arrivals arrivals = selection_.TakeArrivals();
  // Several launches in a row are one request: the window shows once.
  if (arrivals.showRequests > 0 && onShow_) onShow_();
  if (arrivals.selectionTaken && onLost_) std::exchange(onLost_, nullptr)();
  // The main connection tells the program that the server went away.
  if ((arrivals.selectionTaken || arrivals.connectionBroken) && notifier_ != nullptr) {
    notifier_->setEnabled(false);
  }
}

}  // namespace stampix
