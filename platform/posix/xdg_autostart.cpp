#include "platform/posix/xdg_autostart.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>
#include <utility>

#include "core/text/utf8.h"

namespace stampix {
namespace {

constexpr std::string_view kEntryName = "stampix.desktop";

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // getline leaves the '\r' of a CRLF line in place, and it would spoil the comparisons with
  // "true" and "false".
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Whether the [Desktop Entry] group switches the entry off.
bool SwitchedOff(std::istream& in) {
  std::string line;
  bool inEntryGroup = false;
  while (std::getline(in, line)) {
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') continue;
    if (text.front() == '[') {
      // Keys count only inside this group; a Hidden=true under another heading changes nothing.
      inEntryGroup = text == "[Desktop Entry]";
      continue;
    }
    if (!inEntryGroup) continue;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = Trim(text.substr(0, equals));
    const std::string_view value = Trim(text.substr(equals + 1));
    if ((key == "Hidden" && value == "true") ||
        (key == "X-GNOME-Autostart-enabled" && value == "false")) {
      return true;
    }
  }
  return false;
}

bool WriteWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A result of zero counts as failure too, so the loop cannot spin without progress.
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The file that path leads to through any links (path itself when it is
// none), even when that file does not exist yet; nullopt for a loop.
std::optional<std::string> LinkTarget(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    path = target.front() == '/' ? target : path.substr(0, path.rfind('/') + 1) + target;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> DesktopExecValue(const std::string& program) {
  if (Utf16ToUtf8(Utf8ToUtf16(program)) != program) return std::nullopt;
  constexpr std::string_view kReserved = " \"'\\><~|&;$*?#()`";
  std::string quoted;
  bool needsQuotes = false;
  for (const char c : program) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    if (kReserved.find(c) != std::string_view::npos) needsQuotes = true;
    // Inside the quotes these four are escaped with a backslash...
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    // ...and a literal percent sign is written twice, as field codes start with it.
    if (c == '%') quoted += '%';
    quoted += c;
  }
  std::string value = quoted;
  if (needsQuotes) {
    // The value is a string value too, whose own escape rule doubles every
    // backslash.
    // Built anew rather than assigned a literal: GCC 12 at -O3 sees an
    // overlapping copy in the assignment
    // (https://gcc.gnu.org/bugzilla/show_bug.cgi?id=105329).
    std::string wrapped(1, '"');
    for (const char c : quoted) {
      if (c == '\\') wrapped += '\\';
      wrapped += c;
    }
    wrapped += '"';
    value = std::move(wrapped);
  }
  // GLib looks the program up before it turns "%%" back into "%", so it
  // would find none: env, found at once, is handed the path instead.
  if (program.find('%') != std::string::npos) value.insert(0, "env ");
  return value;
}

XdgAutostart::XdgAutostart(std::string configHome, std::string program)
    : folder_(std::move(configHome) + "/autostart"),
      entryPath_(folder_ + "/" + std::string(kEntryName)),
      program_(std::move(program)) {}

std::string XdgAutostart::RunningBinaryPath() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long path without an error, so a completely filled buffer is treated as
  // failure.
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return "";
  path.resize(static_cast<std::size_t>(length));
  return path;
}

bool XdgAutostart::Enabled() {
  struct stat info {};
  if (::stat(entryPath_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::ifstream in(entryPath_);
  return in && !SwitchedOff(in);
}

bool XdgAutostart::Fail(const std::string& what) {
  failure_ = Utf8ToUtf16(what + ": " + std::strerror(errno));
  return false;
}

bool XdgAutostart::SetEnabled(bool enabled) {
  if (!enabled) {
    if (::unlink(entryPath_.c_str()) == 0 || errno == ENOENT) return true;
    return Fail("cannot remove " + entryPath_);
  }

  const std::optional<std::string> exec = DesktopExecValue(program_);
  if (!exec) {
    std::fprintf(stderr,
                 "stampix: cannot start at login: the path of this program has a line break, a "
                 "control character or bytes that are not UTF-8, which an autostart entry "
                 "cannot hold; move it to another folder\n");
    failure_ = u"the path of this program cannot stand in an autostart entry";
    return false;
  }

  // The configuration folder itself may not exist yet on a fresh account.
  const std::string configHome = folder_.substr(0, folder_.rfind('/'));
  if (::mkdir(configHome.c_str(), 0700) != 0 && errno != EEXIST) {
    return Fail("cannot create " + configHome);
  }
  if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) {
    return Fail("cannot create " + folder_);
  }
  const std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Stampix\n"
      "Comment=Writes the current time into the title bar of the active window\n"
      "Exec=" +
      *exec +
      "\n"
      "Icon=stampix\n"
      "Terminal=false\n"
      "X-GNOME-Autostart-enabled=true\n";
  // A link (a dotfiles folder, say) stays; the file it leads to is written.
  const std::optional<std::string> target = LinkTarget(entryPath_);
  if (!target) {
    errno = ELOOP;
    return Fail("cannot follow the links of " + entryPath_);
  }
  std::string temporary = *target + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return Fail("cannot write in " + folder_);
  const bool written = WriteWhole(fd, entry) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), target->c_str()) != 0) {
    if (!written) errno = writeError;
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    return Fail("cannot write " + entryPath_);
  }
  return true;
}

}  // namespace stampix
