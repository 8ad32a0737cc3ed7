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

  // Whether a write is flushed to the disk: not on a folder in memory
  // (tmpfs, as $XDG_RUNTIME_DIR is), where it would cost without keeping
  // anything longer.
  bool syncsWrites();

  // <folder>/stampix-captions-<display>: window ids belong to one X
  // display, however $DISPLAY spells it. nullopt when folder is unset or not
  // an absolute path. The caller checks that the folder is the user's own.
  static std::optional<CaptionRecordFile> ForDisplay(const char* folder, const char* display);

  // One spelling per X server: ":93.0", ":93", "unix:93" and "unix/:93" are
  // all ":93" (the screen does not matter to window ids); a remote host is
  // kept. Anything that is not a display name is returned as it is.
  static std::string DisplayKey(std::string_view display);

  const std::string& path() const { return path_; }

  ReadResult Read() override;
  bool Write(std::string_view bytes) override;
  bool Clear() override;

 private:
  std::string path_;
  std::optional<bool> syncsWrites_;  // found out at the first write
};

}  // namespace stampix
