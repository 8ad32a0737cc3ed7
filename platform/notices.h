#pragma once

#include <string>

namespace stampix {

// A message for the user that does not wait for the options window: where
// Stampix went on a first start, or what a failure cost.
struct Notice {
  std::u16string summary;  // one line
  std::u16string body;     // what happened and what to do
};

// The desktop's own place for such messages (a notification, a balloon).
// Implemented by each front end; no call throws.
class Notices {
 public:
  virtual ~Notices() = default;
  // False when the desktop has nowhere to show it (no notification service)
  // or refused it; the caller then shows it in a window of its own.
  virtual bool Show(const Notice& notice) = 0;
};

}  // namespace stampix
