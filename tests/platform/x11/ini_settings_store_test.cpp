#include "platform/x11/ini_settings_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

namespace stampix {
namespace {

class IniSettingsStoreTest : public ::testing::Test {
 protected:
  QString PathIn(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
  QByteArray FileBytes(const QString& path) const {
    QFile file(path);
    // A file that cannot be opened and an empty one both come back as no bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Returns void because the ASSERT macros require it. A failing one leaves only this helper, and
  // the calling test goes on.
  void WriteFile(const QString& path, const QByteArray& bytes) const {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  QTemporaryDir dir_;
};

TEST_F(IniSettingsStoreTest, ValuesRoundTripExactly) {
  // Many of these would suffer if written raw: blanks at the ends can be trimmed, a semicolon can
  // start a comment, a comma can split a list, a final backslash can escape what follows, and
  // QSettings reads a leading @ as the mark of a typed value.
  const SettingEntries entries = {
      {u"Format", u"$c - $tt"},
      {u"Japanese", u"日本語のタイトル ✓"},
      {u"Cyrillic", u"Привет, мир"},
      {u"Astral", u"clock 🕐 here"},
      {u"Empty", u""},
      {u"Blanks", u"  padded both sides  "},
      {u"Leading", u" - Microsoft Internet Explorer"},
      {u"Separators", u"a,b;c=d#e"},
      {u"Quotes", u"say \"hi\" 'there'"},
      {u"Backslash", u"C:\\Tools\\"},
      {u"At", u"@Variant(junk)"},
      {u"Replace", u"foo>>>bar"},
      {u"Bullets", u"  ••  $c  ••  $t  ••"},
  };
  const QString path = PathIn(QStringLiteral("Quillon/Stampix.ini"));
  // The folder Quillon does not exist yet, so the store has to create it.
  ASSERT_TRUE(IniSettingsStore(path).ReplaceSection(entries));

  IniSettingsStore reader(path);  // a fresh reader, as the next run is
  for (const auto& [key, value] : entries) {
    SCOPED_TRACE(std::string(key.begin(), key.end()));
    EXPECT_EQ(reader.GetSetting(key, u"default"), value);
  }
  EXPECT_EQ(reader.GetSetting(u"Missing", u"default"), u"default");
  EXPECT_TRUE(FileBytes(path).contains("[Stampix]"));
}

TEST_F(IniSettingsStoreTest, NoFileReadsAsDefaults) {
  IniSettingsStore store(PathIn(QStringLiteral("none/Stampix.ini")));
  EXPECT_EQ(store.GetSetting(u"Format", u"$c - $tt"), u"$c - $tt");
  // Deleting a key from a file that is not there succeeds: the key is already absent.
  EXPECT_TRUE(store.DeleteSetting(u"ShowNow"));
}

TEST_F(IniSettingsStoreTest, ReplaceSectionLeavesExactlyTheNewKeys) {
  const QString path = PathIn(QStringLiteral("Stampix.ini"));
  WriteFile(path, "[Other]\nkeep=1\n[Stampix]\nRemoveList5=old\nShowNow=Y\n");
  IniSettingsStore store(path);
  ASSERT_TRUE(store.ReplaceSection({{u"RemoveCount", u"0"}}));
  // The default differs from the old value "old", so getting "-" back proves that the key is gone.
  EXPECT_EQ(store.GetSetting(u"RemoveList5", u"-"), u"-");
  EXPECT_EQ(store.GetSetting(u"ShowNow", u""), u"");
  EXPECT_EQ(store.GetSetting(u"RemoveCount", u"-1"), u"0");
  EXPECT_TRUE(FileBytes(path).contains("[Other]"));
}

TEST_F(IniSettingsStoreTest, SingleKeyOperations) {
  IniSettingsStore store(PathIn(QStringLiteral("Stampix.ini")));
  ASSERT_TRUE(store.SaveSetting(u"Format", u"$c"));
  ASSERT_TRUE(store.SaveSetting(u"ShowNow", u"Y"));
  EXPECT_EQ(store.GetSetting(u"ShowNow", u""), u"Y");
  ASSERT_TRUE(store.DeleteSetting(u"ShowNow"));
  EXPECT_EQ(store.GetSetting(u"ShowNow", u""), u"");
  // Deleting one key must leave its neighbour alone.
  EXPECT_EQ(store.GetSetting(u"Format", u""), u"$c");
  ASSERT_TRUE(store.DeleteSection());
  EXPECT_EQ(store.GetSetting(u"Format", u"gone"), u"gone");
}

TEST_F(IniSettingsStoreTest, ReadSeesAnotherWriterEveryTime) {
  // The poller starts before the folder exists, as on a first run.
  const QString path = PathIn(QStringLiteral("Quillon/Stampix.ini"));
  IniSettingsStore poller(path);
  EXPECT_EQ(poller.GetSetting(u"ShowNow", u""), u"");
  IniSettingsStore other(path);
  // Same sizes, back to back: neither size nor a coarse mtime tells them apart.
  for (const char16_t* value : {u"A", u"B", u"C", u"D"}) {
    SCOPED_TRACE(std::string(1, static_cast<char>(value[0])));
    ASSERT_TRUE(other.SaveSetting(u"ShowNow", value));
    EXPECT_EQ(poller.GetSetting(u"ShowNow", u""), value);
    // Read again with no write in between: whatever the first read left in memory must still give
    // the current value.
    EXPECT_EQ(poller.GetSetting(u"ShowNow", u""), value);
  }
  ASSERT_TRUE(other.DeleteSetting(u"ShowNow"));
  EXPECT_EQ(poller.GetSetting(u"ShowNow", u""), u"");

  // Written in place by something that is not a store, then removed.
  WriteFile(path, "[Stampix]\nShowNow=Z\n");
  // WriteFile truncates the existing file, so the name keeps its inode; a check that looked only
  // for a replaced file would miss this change.
  EXPECT_EQ(poller.GetSetting(u"ShowNow", u""), u"Z");
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_EQ(poller.GetSetting(u"ShowNow", u"gone"), u"gone");
}

TEST_F(IniSettingsStoreTest, WatchedByTheEventLoopReadsTrustTheNotifications) {
  // A first run: the folder is made so that there is something to watch.
  const QString path = PathIn(QStringLiteral("Quillon/Stampix.ini"));
  IniSettingsStore poller(path);
  ASSERT_GE(poller.ChangeFd(), 0);
  EXPECT_TRUE(QDir(PathIn(QStringLiteral("Quillon"))).exists());
  poller.FolderEventsReady();  // the event loop's notifier takes over the watch
  EXPECT_EQ(poller.GetSetting(u"ShowNow", u""), u"");

  IniSettingsStore other(path);
  ASSERT_TRUE(other.SaveSetting(u"ShowNow", u"Y"));
  pollfd fd{poller.ChangeFd(), POLLIN, 0};
  ASSERT_EQ(poll(&fd, 1, 1000), 1);  // what the notifier waits for
  // Before the notifier has run, a read does not look at the watch itself.
  EXPECT_EQ(poller.GetSetting(u"ShowNow", u""), u"");
  poller.FolderEventsReady();
  EXPECT_EQ(poller.GetSetting(u"ShowNow", u""), u"Y");
}

TEST_F(IniSettingsStoreTest, JunkFileReadsAsDefaultsAndIsReplaced) {
  const QString path = PathIn(QStringLiteral("Stampix.ini"));
  // The length is passed because the bytes begin with a NUL, at which a constructor without it
  // would stop.
  WriteFile(path, QByteArray("\x00\xff\xfe[[[=\n==\n[Stampix\nFormat\n\x1b[31m junk ]]]", 40));
  IniSettingsStore store(path);
  // Junk counts as a readable file without settings, so the default comes back instead of a
  // failure.
  EXPECT_EQ(store.GetSetting(u"Speed", u"250"), u"250");
  ASSERT_TRUE(store.ReplaceSection({{u"Speed", u"100"}}));
  EXPECT_EQ(IniSettingsStore(path).GetSetting(u"Speed", u"250"), u"100");
}

// Runs fn as a process that may read the directory but not write to it:
// root ignores permission bits, so as root it drops to "nobody".
int RunWithoutWriteAccess(const QString& dir, int (*fn)(const QString&), const QString& path) {
  const QByteArray native = QFile::encodeName(dir);
  const bool root = geteuid() == 0;
  // As root the child will be another user, who needs 0755 to read and enter the folder. Otherwise
  // the child stays the owner, and 0500 takes away its own right to write.
  if (chmod(native.constData(), root ? 0755 : 0500) != 0) {
    return -1;
  }
  const pid_t child = fork();
  if (child == 0) {
    // The group goes first, because after setuid the process may no longer change it. Exit code
    // 100 lies outside TryToWrite's range of 0 to 7, so a failed drop is not mistaken for a
    // result.
    if (root && (setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(100);
    }
    _exit(fn(path));
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Restored only after the child has ended; the fixture also needs write access to remove its
  // folder.
  chmod(native.constData(), 0700);
  // A child killed by a signal has no exit code, and -1 keeps that apart from the expected 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Bit 1: ReplaceSection reported success; 2: SaveSetting did; 4: the old
// value could not be read back.
int TryToWrite(const QString& path) {
  IniSettingsStore store(path);
  int result = 0;
  // Both ways of writing are tried even if the first succeeds. If only SaveSetting got through and
  // the old value were still readable, the result would be 2; the caller expects 0.
  result |= store.ReplaceSection({{u"Format", u"new"}}) ? 1 : 0;
  result |= store.SaveSetting(u"ShowNow", u"Y") ? 2 : 0;
  result |= store.GetSetting(u"Format", u"") == std::u16string(u"old") ? 0 : 4;
  return result;
}

TEST_F(IniSettingsStoreTest, ReadOnlyDirectoryFailsAndKeepsTheOldFile) {
  const QString path = PathIn(QStringLiteral("Stampix.ini"));
  ASSERT_TRUE(IniSettingsStore(path).ReplaceSection({{u"Format", u"old"}}));
  // Lets the child read the file even as "nobody". Otherwise bit 4 would be set because of the
  // file's own mode, not because of a failed write.
  ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0644), 0);
  const QByteArray before = FileBytes(path);

  EXPECT_EQ(RunWithoutWriteAccess(dir_.path(), TryToWrite, path), 0);
  EXPECT_EQ(FileBytes(path), before);
  // A failed write must not leave a temporary or lock file behind either.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("Stampix.ini")});
}

}  // namespace
}  // namespace stampix
