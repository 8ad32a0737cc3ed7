#include "platform/x11/ini_settings_store.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

namespace stampix {

namespace {

const QString kGroup = QStringLiteral("Stampix");

QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string ToU16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

// Values we write are plain strings; a hand-edited "a,b" comes back from
// QSettings as a list.
QString ValueText(const QVariant& value) {
  if (value.typeId() == QMetaType::QStringList) {
    return value.toStringList().join(QLatin1Char(','));
  }
  return value.toString();
}

using Keys = std::vector<std::pair<QString, QVariant>>;

// Every key of the file, or nullopt when it cannot be read. QSettings
// caches files by name and trusts an unchanged size and millisecond mtime,
// which misses quick rewrites by another process; it is therefore given a
// private copy under a name it has never seen.
std::optional<Keys> ReadAllKeys(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return file.exists() ? std::nullopt : std::optional<Keys>(Keys{});
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    return std::nullopt;
  }
  QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/stampix-settings-XXXXXX.ini"));
  if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) {
    return std::nullopt;
  }
  copy.close();
  // A file full of junk (FormatError) reads as far as QSettings made sense
  // of it; the next save replaces it.
  QSettings settings(copy.fileName(), QSettings::IniFormat);
  if (settings.status() == QSettings::AccessError) {
    return std::nullopt;
  }
  Keys keys;
  for (const QString& key : settings.allKeys()) {
    if (!key.isEmpty()) {
      keys.emplace_back(key, settings.value(key));
    }
  }
  return keys;
}

bool InGroup(const QString& key) { return key.startsWith(kGroup + QLatin1Char('/')); }

}  // namespace

IniSettingsStore::IniSettingsStore(QString path) : path_(std::move(path)) {
  inotify_.reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  WatchFolder();
}

IniSettingsStore::~IniSettingsStore() = default;

void IniSettingsStore::WatchFolder() {
  if (!inotify_.valid() || watch_ >= 0) {
    return;
  }
  // The folder, not the file: writers replace the file by a rename.
  const QByteArray folder = QFile::encodeName(QFileInfo(path_).absolutePath());
  watch_ = inotify_add_watch(inotify_.get(), folder.constData(),
                             IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE |
                                 IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF);
  loaded_ = false;  // whatever happened before the watch is unknown
}

bool IniSettingsStore::UnchangedSinceLastLook() {
  if (watch_ < 0) {
    WatchFolder();  // the folder may exist by now
    return false;
  }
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
  return !changed && loaded_;
}

QString IniSettingsStore::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Quillon/Stampix.ini");
}

bool IniSettingsStore::Refresh() {
  if (UnchangedSinceLastLook()) {
    return true;
  }
  struct stat st {};
  const QByteArray native = QFile::encodeName(path_);
  if (stat(native.constData(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      return false;
    }
    // No file is a store with nothing in it.
    stamp_.reset();
    section_.clear();
    loaded_ = true;
    return true;
  }
  const FileStamp stamp{
      st.st_dev, st.st_ino, st.st_size,
      static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
  if (loaded_ && stamp_ == stamp) {
    return true;
  }
  const std::optional<Keys> keys = ReadAllKeys(path_);
  if (!keys) {
    return false;
  }
  Section section;
  for (const auto& [key, value] : *keys) {
    if (InGroup(key)) {
      section.emplace(ToU16(key.mid(kGroup.size() + 1)), ToU16(ValueText(value)));
    }
  }
  section_ = std::move(section);
  stamp_ = stamp;
  loaded_ = true;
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
bool IniSettingsStore::Rewrite(Edit edit) {
  const QFileInfo info(path_);
  if (!QDir().mkpath(info.absolutePath())) {
    return false;
  }
  WatchFolder();
  // Everything the file holds, so that other groups survive the rewrite.
  Keys others;
  Section section;
  const std::optional<Keys> keys = ReadAllKeys(path_);
  if (!keys) {
    return false;  // never overwrite what we could not read
  }
  for (const auto& [key, value] : *keys) {
    if (InGroup(key)) {
      section.emplace(ToU16(key.mid(kGroup.size() + 1)), ToU16(ValueText(value)));
    } else {
      others.emplace_back(key, value);
    }
  }
  edit(section);

  // A fresh file of our own, so that its status tells about this write
  // only (QSettings keeps the first error of a junk file it read).
  QString temporaryPath;
  {
    QTemporaryFile reserve(info.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    reserve.setAutoRemove(false);
    if (!reserve.open()) {
      return false;
    }
    temporaryPath = reserve.fileName();
  }
  bool written = false;
  {
    QSettings out(temporaryPath, QSettings::IniFormat);
    for (const auto& [key, value] : others) {
      out.setValue(key, value);
    }
    out.beginGroup(kGroup);
    for (const auto& [key, value] : section) {
      out.setValue(ToQString(key), ToQString(value));
    }
    out.endGroup();
    out.sync();
    written = out.status() == QSettings::NoError;
  }
  const QByteArray from = QFile::encodeName(temporaryPath);
  const QByteArray to = QFile::encodeName(info.absoluteFilePath());
  if (!written || std::rename(from.constData(), to.constData()) != 0) {
    QFile::remove(temporaryPath);
    return false;
  }
  loaded_ = false;  // the next read takes the new file
  return true;
}

bool IniSettingsStore::SaveSetting(std::u16string_view key, std::u16string_view value) {
  return Rewrite([&](Section& section) {
    section.insert_or_assign(std::u16string(key), std::u16string(value));
  });
}

bool IniSettingsStore::DeleteSetting(std::u16string_view key) {
  if (!Refresh()) {
    return false;
  }
  if (!section_.contains(key)) {
    return true;  // nothing to remove: leave the file alone
  }
  return Rewrite([&](Section& section) {
    if (const auto it = section.find(key); it != section.end()) {
      section.erase(it);
    }
  });
}

bool IniSettingsStore::DeleteSection() {
  return Rewrite([](Section& section) { section.clear(); });
}

bool IniSettingsStore::ReplaceSection(const SettingEntries& entries) {
  const bool saved = Rewrite([&](Section& section) {
    section.clear();
    for (const auto& [key, value] : entries) {
      section.insert_or_assign(key, value);
    }
  });
  // The save at the end is the only caller; the user learns that this
  // run's options are lost while the previous file stays as it was.
  if (!saved) {
    std::fprintf(stderr, "stampix: could not save the settings to %s\n",
                 QFile::encodeName(path_).constData());
  }
  return saved;
}

}  // namespace stampix
