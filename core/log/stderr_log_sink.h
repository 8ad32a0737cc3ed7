#pragma once

#include <mutex>
#include <string_view>

#include "core/log/log.h"

namespace stampix {

// The log on standard error, a line at a time (the stamping and the UI
// thread both log).
class StderrLogSink final : public LogSink {
 public:
  void WriteLine(std::string_view line) override;

 private:
  std::mutex writing_;
};

}  // namespace stampix
