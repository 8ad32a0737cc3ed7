#pragma once

#include "platform/notices.h"

namespace stampix {

// Notices as desktop notifications: org.freedesktop.Notifications on the
// session bus, the service every Linux desktop's notification daemon owns.
class DesktopNotices final : public Notices {
 public:
  // False without a session bus, without a daemon, or when it refused.
  bool Show(const Notice& notice) override;
};

}  // namespace stampix
