#pragma once

#include <cstdint>
#include <string>

#include "core/tracker/window_text.h"

namespace stampix {

// Told when the tracker takes a target, when the target's own caption
// changes, and when the target is given up; never on a plain stamp write.
// Enough to keep a record from which a crashed run's target can be mended.
class TargetObserver {
 public:
  virtual ~TargetObserver() = default;

  // identity is WindowIdentity at take-time (0 when unknown).
  virtual void TargetTaken(WindowHandle target, std::uint64_t identity,
                           const std::u16string& ownCaption) = 0;
  virtual void OwnCaptionChanged(WindowHandle target, const std::u16string& ownCaption) = 0;
  // Called after the target got its caption back (or could not: it is gone).
  virtual void TargetReleased(WindowHandle target) = 0;
};

}  // namespace stampix
