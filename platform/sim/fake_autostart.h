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
    if (refuses) {
      failure = u"permission denied";
      return false;
    }
    enabled = value;
    return true;
  }

  std::u16string LastFailure() const override { return failure; }

  bool enabled = false;
  std::u16string failure;
  bool refuses = false;
  int reads = 0;
};

}  // namespace stampix
