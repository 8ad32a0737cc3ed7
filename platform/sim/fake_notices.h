#pragma once

#include <vector>

#include "platform/notices.h"

namespace stampix {

// A notification service that keeps what it was given; one that is absent
// refuses every notice.
class FakeNotices final : public Notices {
 public:
  explicit FakeNotices(bool present = true) : present_(present) {}

  bool Show(const Notice& notice) override {
    if (!present_) return false;
    shown.push_back(notice);
    return true;
  }

  std::vector<Notice> shown;

 private:
  bool present_;
};

}  // namespace stampix
