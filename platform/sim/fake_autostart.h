#pragma once

#include "platform/autostart.h"

namespace stampix {

// Start at login as a variable, changed by Stampix or by "the user
// elsewhere"; can refuse every change.
class FakeAutostart final : public Autostart {
 public:
  bool Enabled() override {
    ++reads;
    return enabled;
  }
  bool SetEnabled(bool value) override {
    if (refuses) return false;
    enabled = value;
    return true;
  }

  bool enabled = false;
  bool refuses = false;
  int reads = 0;
};

}  // namespace stampix
