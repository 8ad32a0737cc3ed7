#include "platform/posix/caption_record_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/posix/unique_fd.h"

namespace stampix {
namespace {

// Far above any record we write; a bigger file is not ours.
constexpr off_t kMaxRecordBytes = off_t{64} * 1024 * 1024;

// write may take fewer bytes than offered, so the view shrinks by what was taken until nothing is
// left.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// [protocol/][host]:number[.screen], as Xlib and xcb read it.
std::string CaptionRecordFile::DisplayKey(std::string_view display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return std::string(display);
  std::string_view host = display.substr(0, colon);
  std::string_view number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  if (!AllDigits(number)) return std::string(display);
  // A socket path (launchd's) is a host of its own; otherwise the protocol
  // names only the way to the same server.
  if (const std::size_t slash = host.find('/'); slash != std::string_view::npos && host[0] != '/') {
    host = host.substr(slash + 1);
  }
  const bool local = host.empty() || host == "unix";
  std::string key = local ? std::string() : std::string(host);
  key += ':';
  key += number;
  return key;
}

std::optional<CaptionRecordFile> CaptionRecordFile::ForDisplay(const char* folder,
                                                               const char* display) {
  if (folder == nullptr || folder[0] != '/') return std::nullopt;
  std::string name = "stampix-captions-";
  for (const char c : DisplayKey(display != nullptr ? display : "")) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-';
    name.push_back(plain ? c : '_');
  }
  return CaptionRecordFile(std::string(folder) + "/" + name);
}

bool CaptionRecordFile::syncsWrites() {
  if (!syncsWrites_) {
    struct statfs fs {};
    // A folder of unknown kind is synced, as a disk would need.
    const bool inMemory = ::statfs(FolderOf(path_).c_str(), &fs) == 0 &&
                          (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC);
    syncsWrites_ = !inMemory;
  }
  return *syncsWrites_;
}

CaptionRecordStore::ReadResult CaptionRecordFile::Read() {
  // O_NOFOLLOW makes a symbolic link at the path fail, and O_NONBLOCK keeps open from waiting for
  // a writer when it is a FIFO.
  UniqueFd fd(::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    return {errno == ENOENT ? ReadStatus::kAbsent : ReadStatus::kFailed, {}};
  }
  struct stat st {};
  // Only a plain file of our own, as we write it, is trusted.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & 077) != 0 || st.st_size > kMaxRecordBytes) {
    return {ReadStatus::kFailed, {}};
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return {ReadStatus::kFailed, {}};
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
    // The file may have grown since fstat, so the limit also applies to what was really read.
    if (static_cast<off_t>(bytes.size()) > kMaxRecordBytes) return {ReadStatus::kFailed, {}};
  }
  return {ReadStatus::kRead, std::move(bytes)};
}

bool CaptionRecordFile::Write(std::string_view bytes) {
  const std::string temporary = path_ + ".new";
  // A leftover of a run killed mid-write is ours to replace.
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return false;
  UniqueFd fd(
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) return false;
  // The umask cannot widen 0600, but a narrower one must not hide it from us.
  const bool written = ::fchmod(fd.get(), 0600) == 0 && WriteAll(fd.get(), bytes) &&
                       (!syncsWrites() || ::fsync(fd.get()) == 0);
  if (!fd.Close() || !written || std::rename(temporary.c_str(), path_.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool CaptionRecordFile::Clear() { return ::unlink(path_.c_str()) == 0 || errno == ENOENT; }

}  // namespace stampix
