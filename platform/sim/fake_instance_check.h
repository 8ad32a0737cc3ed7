#pragma once

#include "platform/instance_check.h"

namespace stampix {

class FakeInstanceCheck final : public InstanceCheck {
 public:
  explicit FakeInstanceCheck(bool anotherRunning = false) : running_(anotherRunning) {}
  bool AnotherInstanceRunning() override { return running_; }
  ShowRequestRoute SendShowRequest() override {
    ++sent_;
    return route_;
  }

  // What the check's own channel does with a show request.
  void SetRoute(ShowRequestRoute route) { route_ = route; }
  int showRequestsSent() const { return sent_; }

 private:
  bool running_;
  ShowRequestRoute route_ = ShowRequestRoute::kSettingsStore;
  int sent_ = 0;
};

}  // namespace stampix
