#include "core/log/stderr_log_sink.h"

#include <cstdio>

namespace stampix {

void StderrLogSink::WriteLine(std::string_view line) {
  std::lock_guard hold(writing_);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace stampix
