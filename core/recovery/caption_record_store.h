#pragma once

#include <string>
#include <string_view>

namespace stampix {

// Where the caption record lives between runs: private to the user, gone
// with the session (a runtime file on Linux, a volatile key on Windows).
class CaptionRecordStore {
 public:
  enum class ReadStatus { kAbsent, kRead, kFailed };
  struct ReadResult {
    ReadStatus status = ReadStatus::kAbsent;
    std::string bytes;
  };

  virtual ~CaptionRecordStore() = default;

  virtual ReadResult Read() = 0;
  // Replaces the record as a whole: a crash leaves the old or the new one.
  virtual bool Write(std::string_view bytes) = 0;
  // True also when there was nothing to remove.
  virtual bool Clear() = 0;
};

}  // namespace stampix
