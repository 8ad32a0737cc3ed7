/*
 * Finds out whether another instance runs by trying to take an flock on a per-screen file.
 * DefaultPath joins LockFileName, which folds display spellings into one name, with
 * FirstPrivatePlace, which picks the folder; the constructor then opens and locks that path. It
 * ends in one of three states: lock held, another instance running, or failure_ set with no
 * descriptor kept.
 */
#include "platform/x11/lock_file_instance_check.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/x11/user_directories.h"

namespace stampix {
namespace {

std::string FolderOf(const std::string& path) {
  // "/run/a.lock" gives "/run", "/a.lock" gives "/", and a bare "a.lock" gives ".".
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

LockFileInstanceCheck::LockFileInstanceCheck(const std::string& path) {
  if (path.empty()) {
    failure_ = "no folder of this user's own for the lock";
    return;
  }
  if (!IsPrivateDirectory(FolderOf(path))) {
    failure_ = FolderOf(path) + " is not a folder only this user may enter";
    return;
  }
  // O_NOFOLLOW refuses a symbolic link as the last part of the path. O_CLOEXEC matters for the
  // lock itself: a child program inheriting the descriptor would keep the lock after this process
  // ended.
  fd_.reset(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600));
  if (!fd_.valid()) {
    failure_ = "cannot open " + path + ": " + std::strerror(errno);
    return;
  }
  struct stat st {};
  // Checks the file actually opened, not the path, which could name another file by now.
  if (fstat(fd_.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    failure_ = path + " is not a file of this user";
    fd_.reset();
    return;
  }
  while (flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) {
      continue;
    }
    if (errno == EWOULDBLOCK) {
      anotherRunning_ = true;
    } else {
      failure_ = "cannot lock " + path + ": " + std::strerror(errno);
      fd_.reset();
    }
    break;
  }
}

std::string LockFileInstanceCheck::FirstPrivatePlace(const std::vector<std::string>& bases,
                                                     std::string_view fileName) {
  const std::string name(fileName);
  const std::string own = "stampix-" + std::to_string(geteuid());
  for (const std::string& base : bases) {
    if (base.empty() || base.front() != '/') continue;
    if (IsPrivateDirectory(base) && access(base.c_str(), W_OK | X_OK) == 0) {
      return base + "/" + name;
    }
    const std::string folder = base + "/" + own;
    // A missing base makes this fail too, as mkdir creates no parents; the next base is then
    // tried.
    mkdir(folder.c_str(), 0700);  // may exist already: checked below
    if (IsPrivateDirectory(folder) && access(folder.c_str(), W_OK | X_OK) == 0) {
      return folder + "/" + name;
    }
  }
  return "";
}

std::string LockFileInstanceCheck::LockFileName(std::string_view display) {
  std::string key(display);
  const std::size_t colon = display.rfind(':');
  if (colon != std::string_view::npos) {
    std::string host(display.substr(0, colon));
    const std::string_view number = display.substr(colon + 1);
    // Each screen has its own windows in front, and its own instance.
    const std::string screen = number.find('.') == std::string_view::npos
                                   ? std::string(number) + ".0"
                                   : std::string(number);
    // "unix:5" becomes ":5.0", and "box/unix:5" becomes "box:5.0".
    if (host == "unix" || host.ends_with("/unix")) host.resize(host.size() - 4);
    if (!host.empty() && host.back() == '/') host.pop_back();
    key = host + ":" + screen;
  }
  // A slash left in the key would name a subfolder.
  for (char& c : key) {
    if (c == '/') c = '_';
  }
  return "stampix-" + key + ".lock";
}

std::string LockFileInstanceCheck::DefaultPath(std::string_view display) {
  const std::string home = HomeDirectory();
  // Without a home the fallback stays empty, as "/.cache" would count as an absolute base.
  return FirstPrivatePlace({XdgDirectory("XDG_RUNTIME_DIR", ""), "/tmp",
                            XdgDirectory("XDG_CACHE_HOME", home.empty() ? "" : home + "/.cache")},
                           LockFileName(display));
}

}  // namespace stampix
