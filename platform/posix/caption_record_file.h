#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/recovery/caption_record_store.h"

namespace stampix {

// The caption record as one file, mode 0600, replaced by rename so that a
// crash leaves the old or the new record. Meant for $XDG_RUNTIME_DIR, which
// is private to the user and gone with the session, like the windows the
// record names.
class CaptionRecordFile final : public CaptionRecordStore {
 public:
  explicit CaptionRecordFile(std::string path) : path_(std::move(path)) {}

  // <runtimeDir>/stampix-captions-<display>: window ids belong to one X
  // display. nullopt when runtimeDir is unset or not an absolute path.
  static std::optional<CaptionRecordFile> ForDisplay(const char* runtimeDir, const char* display);

  const std::string& path() const { return path_; }

  ReadResult Read() override;
  bool Write(std::string_view bytes) override;
  bool Clear() override;

 private:
  std::string path_;
};

}  // namespace stampix
