#include "platform/x11/ini_settings_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/x11/user_directories.h"

namespace stampix {

namespace {

constexpr std::u16string_view kGroup = u"Stampix";
// Writers hold the lock for a few milliseconds; one that holds it longer is
// stuck, and the shut-down must not wait for it.
constexpr auto kLockWait = std::chrono::seconds(3);

std::string ErrorText(int error) { return std::strerror(error); }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct FileRead {
  enum class Kind { kRead, kMissing, kFailed } kind = Kind::kFailed;
  std::string bytes;
  struct stat st {};
  std::string why;
};

FileRead Failed(std::string why) {
  FileRead read;
  read.why = std::move(why);
  return read;
}

std::optional<std::string> RefuseKind(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (static_cast<std::uint64_t>(st.st_size) > IniSettingsStore::kMaxFileBytes) {
    return "larger than " +
           std::to_string(IniSettingsStore::kMaxFileBytes / (std::size_t{1024} * 1024)) + " MiB";
  }
  return std::nullopt;
}

// The whole file, if it is a regular file of a sane size. The stat before
// the open keeps us from opening devices at all; the non-blocking open and
// the fstat after it cover a file swapped for a FIFO in between.
FileRead ReadSettingsFile(const std::string& path) {
  FileRead read;
  if (stat(path.c_str(), &read.st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      read.kind = FileRead::Kind::kMissing;
      return read;
    }
    return Failed(ErrorText(errno));
  }
  if (auto refused = RefuseKind(read.st)) return Failed(*refused);
  const UniqueFd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  const int fd = file.get();
  if (!file.valid()) {
    if (errno == ENOENT) {
      read.kind = FileRead::Kind::kMissing;
      return read;
    }
    return Failed(ErrorText(errno));
  }
  std::optional<std::string> refused;
  if (fstat(fd, &read.st) != 0) {
    refused = ErrorText(errno);
  } else {
    refused = RefuseKind(read.st);
  }
  char buffer[65536];
  while (!refused) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      refused = ErrorText(errno);
    } else if (n == 0) {
      break;
    } else if (read.bytes.size() + static_cast<std::size_t>(n) > IniSettingsStore::kMaxFileBytes) {
      refused = "grew beyond its size limit while being read";
    } else {
      read.bytes.append(buffer, static_cast<std::size_t>(n));
    }
  }
  if (refused) return Failed(*refused);
  read.kind = FileRead::Kind::kRead;
  return read;
}

// The file a chain of symbolic links ends at, existing or not.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) return path;
    const std::string link(target, static_cast<std::size_t>(n));
    path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
  }
  return path;
}

// An exclusive flock on a file of its own, held for a read-modify-write.
// The holder removes the file before it lets go, so none is left behind; a
// waiter that then gets the lock of a removed file tries again on the new
// one.
class WriteLock {
 public:
  WriteLock(std::string path, std::chrono::milliseconds wait) : path_(std::move(path)) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!fd_.valid() && why_.empty()) {
      UniqueFd fd(open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600));
      if (!fd.valid()) {
        why_ = "cannot open its lock " + path_ + ": " + ErrorText(errno);
        break;
      }
      if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        fd.reset();
        if (error != EWOULDBLOCK && error != EINTR) {
          why_ = "cannot lock " + path_ + ": " + ErrorText(error);
        } else if (std::chrono::steady_clock::now() >= deadline) {
          why_ = "another process keeps " + path_ + " locked";
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        continue;
      }
      struct stat held {};
      struct stat named {};
      // Otherwise the file was removed by the holder before us: lock the new one.
      if (fstat(fd.get(), &held) == 0 && stat(path_.c_str(), &named) == 0 &&
          held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
        fd_ = std::move(fd);
      }
    }
  }
  ~WriteLock() {
    if (fd_.valid()) unlink(path_.c_str());
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

  bool held() const { return fd_.valid(); }
  const std::string& why() const { return why_; }

 private:
  std::string path_;
  UniqueFd fd_;
  std::string why_;
};

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// name is base + "." + six letters or digits (mkstemp's and QTemporaryFile's
// pattern), optionally followed by ".lock" (the lock file QSettings kept
// beside such a file).
bool IsTemporaryOf(const std::string& name, const std::string& base) {
  std::string_view rest(name);
  if (!rest.starts_with(base + ".")) return false;
  rest.remove_prefix(base.size() + 1);
  if (rest.ends_with(".lock")) rest.remove_suffix(5);
  if (rest.size() != 6) return false;
  for (const char c : rest) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

void RemoveTemporariesOf(const std::string& file) {
  const std::string folder = FolderOf(file);
  const std::string base = NameOf(file);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryOf(name, base)) continue;
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) {
      unlink(path.c_str());
    }
  }
  closedir(dir);
}

}  // namespace

IniSettingsStore::IniSettingsStore(QString path)
    : path_(std::move(path)), native_(QFile::encodeName(path_).toStdString()) {
  inotify_.reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  WatchFolder();
  RemoveStaleTemporaries();
}

IniSettingsStore::~IniSettingsStore() = default;

void IniSettingsStore::RemoveStaleTemporaries() {
  // Under the lock nobody is half-way through a write, so every temporary
  // is a killed writer's. Should someone be writing now, the next start
  // cleans up.
  const WriteLock lock(native_ + ".lock", std::chrono::milliseconds(0));
  if (!lock.held()) return;
  RemoveTemporariesOf(native_);
  const std::string target = FollowLinks(native_);
  if (target != native_) RemoveTemporariesOf(target);
}

void IniSettingsStore::WatchFolder() {
  if (!inotify_.valid() || watch_ >= 0) {
    return;
  }
  // The folder, not the file: writers replace the file by a rename.
  const QString folderPath = QFileInfo(path_).absolutePath();
  const QByteArray folder = QFile::encodeName(folderPath);
  constexpr std::uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                                    IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF |
                                    IN_MOVE_SELF;
  watch_ = inotify_add_watch(inotify_.get(), folder.constData(), kEvents);
  // A first run has no folder yet; without one to watch, a second launch's
  // show request would go unnoticed until something else ran a tick.
  if (watch_ < 0 && errno == ENOENT && QDir().mkpath(folderPath)) {
    watch_ = inotify_add_watch(inotify_.get(), folder.constData(), kEvents);
  }
  loaded_ = false;  // whatever happened before the watch is unknown
}

bool IniSettingsStore::UnchangedSinceLastLook() {
  if (watch_ < 0) {
    WatchFolder();  // the folder may exist by now
    return false;
  }
  const bool changed = loopWatches_ ? std::exchange(folderChanged_, false) : DrainWatch();
  return !changed && loaded_;
}

void IniSettingsStore::FolderEventsReady() {
  loopWatches_ = true;
  if (DrainWatch()) folderChanged_ = true;
}

bool IniSettingsStore::DrainWatch() {
  alignas(inotify_event) char buffer[4096];
  bool changed = false;
  for (;;) {
    const ssize_t n = read(inotify_.get(), buffer, sizeof buffer);
    if (n <= 0) {
      break;
    }
    changed = true;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->mask & (IN_IGNORED | IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF)) {
        // The folder went away or events were lost: watch anew.
        inotify_rm_watch(inotify_.get(), watch_);
        watch_ = -1;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return changed;
}

QString IniSettingsStore::DefaultPath() {
  return QFile::decodeName(QByteArray::fromStdString(ConfigHome() + "/Quillon/Stampix.ini"));
}

void IniSettingsStore::ReportReadFailure(const std::string& why) {
  if (readFailureTold_) return;
  readFailureTold_ = true;
  if (everRead_) {
    std::fprintf(stderr, "stampix: cannot read the settings file %s (%s)\n", native_.c_str(),
                 why.c_str());
  } else {
    std::fprintf(stderr,
                 "stampix: cannot read the settings file %s (%s): starting with the default "
                 "options and leaving the file as it is\n",
                 native_.c_str(), why.c_str());
  }
}

void IniSettingsStore::ReportWriteFailure(const std::string& why) {
  if (writeFailureTold_) return;
  writeFailureTold_ = true;
  std::fprintf(stderr, "stampix: could not write to the settings file %s (%s)\n", native_.c_str(),
               why.c_str());
}

bool IniSettingsStore::Refresh() {
  if (UnchangedSinceLastLook()) {
    return true;
  }
  struct stat st {};
  if (stat(native_.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      ReportReadFailure(ErrorText(errno));
      return false;
    }
    // No file (or a link to one not yet there) is a store with nothing in it.
    stamp_.reset();
    section_.clear();
    loaded_ = true;
    everRead_ = true;
    return true;
  }
  const auto stampOf = [](const struct stat& s) {
    return FileStamp{s.st_dev, s.st_ino, s.st_size,
                     static_cast<long long>(s.st_mtim.tv_sec) * 1000000000LL + s.st_mtim.tv_nsec};
  };
  if (loaded_ && stamp_ == stampOf(st)) {
    return true;
  }
  FileRead read = ReadSettingsFile(native_);
  if (read.kind == FileRead::Kind::kFailed) {
    ReportReadFailure(read.why);
    return false;
  }
  if (read.kind == FileRead::Kind::kMissing) {
    stamp_.reset();
    section_.clear();
  } else {
    // A file full of junk reads as far as it makes sense; the next save
    // replaces it.
    section_ = ParseIni(read.bytes, kGroup).section;
    stamp_ = stampOf(read.st);
  }
  loaded_ = true;
  everRead_ = true;
  return true;
}

std::optional<std::u16string> IniSettingsStore::GetSetting(std::u16string_view key,
                                                           std::u16string_view defaultValue) {
  if (!Refresh()) {
    return std::nullopt;
  }
  const auto it = section_.find(key);
  return it != section_.end() ? it->second : std::u16string(defaultValue);
}

template <typename Edit>
std::string IniSettingsStore::Rewrite(Edit edit) {
  const QFileInfo info(path_);
  if (!QDir().mkpath(info.absolutePath())) {
    return "cannot create its folder";
  }
  WatchFolder();
  // Beside the name we were given, not the link's target: every writer
  // agrees on it.
  const WriteLock lock(native_ + ".lock", kLockWait);
  if (!lock.held()) return lock.why();

  const std::string target = FollowLinks(native_);
  const std::string where = target == native_ ? "" : " (the link's target " + target + ")";
  FileRead current = ReadSettingsFile(target);
  if (current.kind == FileRead::Kind::kFailed) {
    return "cannot read it: " + current.why + where;  // never overwrite what we could not read
  }
  IniText text;
  if (current.kind == FileRead::Kind::kRead) text = ParseIni(current.bytes, kGroup);
  edit(text.section);
  const std::string bytes = SerializeIni(text, kGroup);

  std::string temporary = target + ".XXXXXX";
  UniqueFd file(mkostemp(temporary.data(), O_CLOEXEC));
  if (!file.valid()) return ErrorText(errno) + where;
  const int fd = file.get();
  const mode_t mode = current.kind == FileRead::Kind::kRead ? current.st.st_mode & 07777 : 0600;
  int error = 0;
  errno = 0;
  if (fchmod(fd, mode) != 0 || !WriteAll(fd, bytes) || fdatasync(fd) != 0) {
    error = errno != 0 ? errno : EIO;
  }
  if (!file.Close() && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return ErrorText(error) + where;
  }
  loaded_ = false;  // the next read takes the new file
  return "";
}

bool IniSettingsStore::SaveSetting(std::u16string_view key, std::u16string_view value) {
  const std::string failure = Rewrite([&](IniText::Section& section) {
    section.insert_or_assign(std::u16string(key), std::u16string(value));
  });
  if (!failure.empty()) ReportWriteFailure(failure);
  return failure.empty();
}

bool IniSettingsStore::DeleteSetting(std::u16string_view key) {
  if (!Refresh()) {
    return false;
  }
  if (!section_.contains(key)) {
    return true;  // nothing to remove: leave the file alone
  }
  const std::string failure = Rewrite([&](IniText::Section& section) {
    if (const auto it = section.find(key); it != section.end()) {
      section.erase(it);
    }
  });
  if (!failure.empty()) ReportWriteFailure(failure);
  return failure.empty();
}

bool IniSettingsStore::DeleteSection() {
  return Rewrite([](IniText::Section& section) { section.clear(); }).empty();
}

bool IniSettingsStore::ReplaceSection(const SettingEntries& entries) {
  const std::string failure = Rewrite([&](IniText::Section& section) {
    section.clear();
    for (const auto& [key, value] : entries) {
      section.insert_or_assign(key, value);
    }
  });
  // The save at the end is the only caller; the user learns that this
  // run's options are lost while the previous file stays as it was.
  if (!failure.empty()) {
    std::fprintf(stderr, "stampix: could not save the settings to %s (%s)\n", native_.c_str(),
                 failure.c_str());
  }
  return failure.empty();
}

}  // namespace stampix
