/*
 * Reads the user's folders from the environment anew at each call, asking the password database
 * only for a home that HOME does not give, and checks a folder's owner and mode.
 */
#include "platform/posix/user_directories.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace stampix {
namespace {

// "/home/ann//" becomes "/home/ann" and "/" becomes "", so that a "/name" can be appended to
// either.
std::string WithoutTrailingSlashes(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return WithoutTrailingSlashes(home);
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry also gives 0, with found left null. The entry's texts lie in buffer,
  // so the path is copied out before buffer goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return WithoutTrailingSlashes(found->pw_dir);
  }
  return "";
}

std::string XdgDirectory(const char* variable, const std::string& fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return WithoutTrailingSlashes(value);
  return fallback;
}

std::string ConfigHome() { return XdgDirectory("XDG_CONFIG_HOME", HomeDirectory() + "/.config"); }

bool IsPrivateDirectory(const std::string& path) {
  struct stat st {};
  // 077 covers the group's and others' bits: 0700 passes, 0750 leaves 050 and fails.
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 077) == 0;
}

}  // namespace stampix
