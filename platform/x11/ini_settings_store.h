#pragma once

#include <sys/types.h>

#include <QString>
#include <map>
#include <optional>
#include <string>

#include "platform/posix/unique_fd.h"
#include "platform/settings_store.h"

namespace stampix {

// The settings store as an INI file (group [Stampix]) written through
// QSettings. Reads go to the file: a cached copy is used only while nothing
// in the file's folder has changed (an inotify watch, one non-blocking read
// per call) and the file's identity, size and modification time are the
// same, so another process's write is seen by the next read. Every write is
// one new file renamed over the old one.
class IniSettingsStore final : public SettingsStore {
 public:
  explicit IniSettingsStore(QString path);
  ~IniSettingsStore() override;
  IniSettingsStore(const IniSettingsStore&) = delete;
  IniSettingsStore& operator=(const IniSettingsStore&) = delete;

  // $XDG_CONFIG_HOME/Quillon/Stampix.ini (~/.config when unset).
  static QString DefaultPath();

  const QString& path() const { return path_; }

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
  using Section = std::map<std::u16string, std::u16string, std::less<>>;

  // Brings section_ up to date; false when the file cannot be read.
  bool Refresh();
  // True when the watch proves that nothing in the folder changed since the
  // last look; false when something did or there is no watch.
  bool UnchangedSinceLastLook();
  void WatchFolder();
  // Rewrites the file with the section changed by edit; other groups stay.
  template <typename Edit>
  bool Rewrite(Edit edit);

  QString path_;
  UniqueFd inotify_;
  int watch_ = -1;
  std::optional<FileStamp> stamp_;  // nullopt: the file did not exist
  bool loaded_ = false;
  Section section_;
};

}  // namespace stampix
