/*
 * Keeps one non-blocking inotify descriptor with two watches, on the zone file's folder and on the
 * file it resolves to. Changed() drains the queued events under the mutex, compares them with both
 * watch numbers and, after a match, resolves the file again through WatchTarget(). The constructor
 * calls WatchTarget() without the lock, as no other thread can hold the object yet.
 */
#include "platform/posix/zone_watch.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace stampix {
namespace {

constexpr std::uint32_t kFolderEvents =
    IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CLOSE_WRITE | IN_ATTRIB;
constexpr std::uint32_t kTargetEvents =
    IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;

}  // namespace

ZoneWatch::ZoneWatch(const std::string& zoneFile) : file_(zoneFile) {
  if (file_.empty()) return;
  const std::size_t slash = file_.rfind('/');
  // "/etc/localtime" splits into "/etc" and "localtime", "/zone" into "/" and "zone"; a bare name
  // is looked for in ".".
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : file_.substr(0, slash));
  name_ = slash == std::string::npos ? file_ : file_.substr(slash + 1);
  inotify_.reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!inotify_.valid()) return;
  folderWatch_ = inotify_add_watch(inotify_.get(), folder.c_str(), kFolderEvents | IN_ONLYDIR);
  WatchTarget();
}

// What the zone file is or points to, watched anew after each change: a
// new link points elsewhere.
void ZoneWatch::WatchTarget() {
  // The removal queues an IN_IGNORED event under the old number, which no longer equals
  // targetWatch_ at the next Changed().
  if (targetWatch_ >= 0) inotify_rm_watch(inotify_.get(), targetWatch_);
  targetWatch_ = -1;
  const std::unique_ptr<char, decltype(&std::free)> target(realpath(file_.c_str(), nullptr),
                                                           &std::free);
  if (target) targetWatch_ = inotify_add_watch(inotify_.get(), target.get(), kTargetEvents);
}

bool ZoneWatch::Changed() {
  if (!inotify_.valid()) return false;
  const std::lock_guard<std::mutex> lock(mutex_);
  bool changed = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = read(inotify_.get(), buffer, sizeof buffer);
    if (got <= 0) break;  // EAGAIN: nothing (more) happened
    for (ssize_t at = 0; at < got;) {
      inotify_event event{};
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof event;
      // -1 is both an unset targetWatch_ and the wd of a queue overflow event, so it must not
      // match.
      if (event.wd == targetWatch_ && targetWatch_ >= 0) changed = true;
      if (event.wd == folderWatch_ && event.len > 0 && name_ == name) changed = true;
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
  // Only after the loop, so that the whole batch is compared with the same watch number.
  if (changed) WatchTarget();
  return changed;
}

}  // namespace stampix
