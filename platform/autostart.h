#pragma once

#include <string>

namespace stampix {

// Starting Stampix when the user logs in, as the system itself records it
// (not one of Stampix's options): the user may change it elsewhere too.
class Autostart {
 public:
  virtual ~Autostart() = default;
  // Read afresh from the system on every call.
  virtual bool Enabled() = 0;
  // False when the system refused the change; the state is then as before.
  virtual bool SetEnabled(bool enabled) = 0;
  // Why the last SetEnabled failed, in words for the user.
  virtual std::u16string LastFailure() const = 0;
};

}  // namespace stampix
