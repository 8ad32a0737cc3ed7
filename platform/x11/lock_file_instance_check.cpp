#include "platform/x11/lock_file_instance_check.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace stampix {

LockFileInstanceCheck::LockFileInstanceCheck(const std::string& path) {
  fd_.reset(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd_.valid()) {
    return;
  }
  while (flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) {
      continue;
    }
    anotherRunning_ = errno == EWOULDBLOCK;
    break;
  }
}

std::string LockFileInstanceCheck::DefaultPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    return std::string(runtime) + "/stampix.lock";
  }
  return "/tmp/stampix-" + std::to_string(getuid()) + ".lock";
}

}  // namespace stampix
