#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "core/log/log.h"
#include "platform/win32/native_handles.h"

namespace stampix::win32 {

// The log appended to a file (%LOCALAPPDATA%\Stampix\stampix.log for the
// program) and written to standard error where the program has one.
class FileLogSink final : public LogSink {
 public:
  // The file the program logs to; empty when LOCALAPPDATA is not set.
  static std::wstring DefaultPath();

  // Opens the file for appending, making its folder if need be. When that
  // fails the sink says why on standard error and logs there only.
  explicit FileLogSink(const std::wstring& path);

  void WriteLine(std::string_view line) override;
  bool FileOpen() const { return file_ != nullptr; }

 private:
  std::wstring path_;
  std::mutex writing_;
  UniqueKernelHandle file_;
};

}  // namespace stampix::win32
