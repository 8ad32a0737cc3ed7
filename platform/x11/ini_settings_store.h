#pragma once

#include <sys/types.h>

#include <QString>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/posix/unique_fd.h"
#include "platform/settings_store.h"
#include "platform/x11/ini_text.h"

namespace stampix {

// The settings store as an INI file (group [Stampix], in QSettings' form).
// Reads go to the file: a cached copy is used only while nothing in the
// file's folder has changed (an inotify watch, one non-blocking read per
// call) and the file's identity, size and modification time are the same,
// so another process's write is seen by the next read.
//
// Only a regular file of at most kMaxFileBytes is read, without blocking
// (a FIFO, a device or a link to one is a failure, not a hang). A link is
// followed: the file it names is read and replaced, so that a settings file
// kept elsewhere (a dotfiles folder) stays where the user put it, and a
// link to a file not yet there makes the first save create it.
//
// Every write is a read-modify-write under an flock on "<file>.lock", so
// two processes never write each other's old keys back, and ends with one
// new file renamed over the old one. Temporaries a killed write left behind
// are removed when the store is made.
class IniSettingsStore final : public SettingsStore {
 public:
  static constexpr std::size_t kMaxFileBytes = std::size_t{4} * 1024 * 1024;

  explicit IniSettingsStore(QString path);
  ~IniSettingsStore() override;
  IniSettingsStore(const IniSettingsStore&) = delete;
  IniSettingsStore& operator=(const IniSettingsStore&) = delete;

  // $XDG_CONFIG_HOME/Quillon/Stampix.ini, ~/.config when the variable is
  // unset or not an absolute path.
  static QString DefaultPath();

  const QString& path() const { return path_; }

  // The folder watch's inotify descriptor (-1 without one). Once an event
  // loop watches it and calls FolderEventsReady whenever it is readable, a
  // read no longer looks at the descriptor itself (one system call less per
  // read).
  int ChangeFd() const { return inotify_.get(); }
  void FolderEventsReady();
  // False when the next read is sure to give what the last one gave: the
  // event loop watches the folder and has seen no change since.
  bool MayChangeOnNextRead() const {
    return !(watch_ >= 0 && loopWatches_ && !folderChanged_ && loaded_);
  }

  std::optional<std::u16string> GetSetting(std::u16string_view key,
                                           std::u16string_view defaultValue) override;
  bool SaveSetting(std::u16string_view key, std::u16string_view value) override;
  bool DeleteSetting(std::u16string_view key) override;
  bool DeleteSection() override;
  bool ReplaceSection(const SettingEntries& entries) override;

 private:
  struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
  };

  // Brings section_ up to date; false when the file cannot be read.
  bool Refresh();
  // True when the watch proves that nothing in the folder changed since the
  // last look; false when something did or there is no watch.
  bool UnchangedSinceLastLook();
  void WatchFolder();
  // Reads what the watch has reported; true when anything came.
  bool DrainWatch();
  // Rewrites the file with the section changed by edit; the rest of the
  // file stays. Empty on success, else why it failed.
  template <typename Edit>
  std::string Rewrite(Edit edit);
  void RemoveStaleTemporaries();
  // Once per store: the first failure to read, and the first to write a
  // single key (a show request), are told on stderr.
  void ReportReadFailure(const std::string& why);
  void ReportWriteFailure(const std::string& why);

  QString path_;
  std::string native_;
  UniqueFd inotify_;
  int watch_ = -1;
  bool loopWatches_ = false;
  bool folderChanged_ = false;      // reported to FolderEventsReady, not yet looked at
  std::optional<FileStamp> stamp_;  // nullopt: the file did not exist
  bool loaded_ = false;
  bool everRead_ = false;
  bool readFailureTold_ = false;
  bool writeFailureTold_ = false;
  IniText::Section section_;
};

}  // namespace stampix
