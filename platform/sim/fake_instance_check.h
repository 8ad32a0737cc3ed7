/*
 * Answers whether another instance is running with a value fixed at construction, false unless
 * given.
 */
#pragma once

#include "platform/instance_check.h"

namespace stampix {

class FakeInstanceCheck final : public InstanceCheck {
 public:
  explicit FakeInstanceCheck(bool anotherRunning = false) : running_(anotherRunning) {}
  bool AnotherInstanceRunning() override { return running_; }

 private:
  bool running_;
};

}  // namespace stampix
