#pragma once

#include <mutex>
#include <string>

#include "platform/posix/unique_fd.h"

namespace stampix {

// Tells when the file that names the local time zone changed, so that the
// next clock reading can take the new zone (tzset) without a restart. The
// file is watched through its folder, as it is usually replaced by a rename
// (a new link put in place), and through what it points to, which a tzdata
// update rewrites. Safe to ask from any thread.
class ZoneWatch {
 public:
  // The zone file glibc reads while TZ is unset.
  static constexpr const char* kSystemZoneFile = "/etc/localtime";

  // zoneFile empty: nothing to watch (TZ names the zone, read at start).
  explicit ZoneWatch(const std::string& zoneFile);
  ZoneWatch(const ZoneWatch&) = delete;
  ZoneWatch& operator=(const ZoneWatch&) = delete;

  // Whether the zone file changed since the last call; cheap when it did
  // not (one read that finds nothing).
  bool Changed();
  // Whether a change can be seen at all (inotify and the folder watch took).
  bool watching() const { return folderWatch_ >= 0; }

 private:
  void WatchTarget();

  std::mutex mutex_;
  std::string file_;
  std::string name_;
  UniqueFd inotify_;
  int folderWatch_ = -1;
  int targetWatch_ = -1;
};

}  // namespace stampix
