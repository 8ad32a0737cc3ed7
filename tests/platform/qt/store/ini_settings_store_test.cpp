/*
 * Exercises IniSettingsStore on real files in a temporary directory: reads, section replaces,
 * single-key edits, change notification and the default path. Several tests write through one
 * store and read through another, or look at the raw bytes, so that a value held only in memory
 * would show. Cases that could hang, need fewer rights or must truly race run in forked children.
 * Those report through their exit code, because a failure that gtest records in a child never
 * reaches the parent.
 */
#include "platform/qt/store/ini_settings_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace stampix {
namespace {

// gtest builds a new fixture for each test, so every test starts with an empty directory of its
// own, and QTemporaryDir deletes it with its contents afterwards.
class IniSettingsStoreTest : public ::testing::Test {
 protected:
  QString PathIn(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
  // A file that cannot be opened gives an empty array, just as an empty file does.
  QByteArray FileBytes(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Truncates and rewrites the file in place, without going through a store. The bytes are on disk
  // when this returns, since the QFile closes at the end. A failed ASSERT leaves only this helper,
  // not the calling test.
  void WriteFile(const QString& path, const QByteArray& bytes) const {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  QTemporaryDir dir_;
};

TEST_F(IniSettingsStoreTest, ValuesRoundTripExactly) {
  // Each value holds something an ini file could mangle: outer blanks, separators, quotes, a
  // trailing backslash, or text outside Latin-1. The clock needs two UTF-16 units, and @Variant(
  // is how QSettings itself marks a serialized value, so it must come back as plain text.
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
  // The Quillon folder does not exist yet, so the replace has to create it to succeed.
  const QString path = PathIn(QStringLiteral("Quillon/Stampix.ini"));
  ASSERT_TRUE(IniSettingsStore(path).ReplaceSection(entries));

  IniSettingsStore reader(path);  // a fresh reader, as the next run is
  for (const auto& [key, value] : entries) {
    // The keys are plain ASCII, so narrowing each char16_t to a char loses nothing.
    SCOPED_TRACE(std::string(key.begin(), key.end()));
    EXPECT_EQ(reader.GetSetting(key, u"default"), value);
  }
  EXPECT_EQ(reader.GetSetting(u"Missing", u"default"), u"default");
  EXPECT_TRUE(FileBytes(path).contains("[Stampix]"));
}

TEST_F(IniSettingsStoreTest, NoFileReadsAsDefaults) {
  IniSettingsStore store(PathIn(QStringLiteral("none/Stampix.ini")));
  EXPECT_EQ(store.GetSetting(u"Format", u"$c - $tt"), u"$c - $tt");
  // Deleting a key when there is no file counts as success, since the key is absent either way.
  EXPECT_TRUE(store.DeleteSetting(u"ShowNow"));
}

TEST_F(IniSettingsStoreTest, ReplaceSectionLeavesExactlyTheNewKeys) {
  const QString path = PathIn(QStringLiteral("Stampix.ini"));
  WriteFile(path, "[Other]\nkeep=1\n[Stampix]\nRemoveList5=old\nShowNow=Y\n");
  IniSettingsStore store(path);
  ASSERT_TRUE(store.ReplaceSection({{u"RemoveCount", u"0"}}));
  // Each default differs from the value that would betray a fault: "-" is not "old", and "-1" is
  // not the new "0". A key that survived and a key that was never written would both show.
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
    // Read again with no write in between: noticing a change once must not lose the value.
    EXPECT_EQ(poller.GetSetting(u"ShowNow", u""), value);
  }
  ASSERT_TRUE(other.DeleteSetting(u"ShowNow"));
  EXPECT_EQ(poller.GetSetting(u"ShowNow", u""), u"");

  // Written in place by something that is not a store, then removed.
  WriteFile(path, "[Stampix]\nShowNow=Z\n");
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
  // This read happens before the write, so the store has an earlier result that it can still
  // return while the notification is pending.
  EXPECT_EQ(poller.GetSetting(u"ShowNow", u""), u"");

  IniSettingsStore other(path);
  ASSERT_TRUE(other.SaveSetting(u"ShowNow", u"Y"));
  // poll only reports that the descriptor is readable and consumes nothing, so the events are
  // still there for FolderEventsReady. It returns 1, the number of ready descriptors, or 0 after a
  // second without any.
  pollfd fd{poller.ChangeFd(), POLLIN, 0};
  ASSERT_EQ(poll(&fd, 1, 1000), 1);  // what the notifier waits for
  // Before the notifier has run, a read does not look at the watch itself.
  EXPECT_EQ(poller.GetSetting(u"ShowNow", u""), u"");
  // The reads before and after this call differ only by it, which shows that handling the events,
  // not reading, brings the new value in.
  poller.FolderEventsReady();
  EXPECT_EQ(poller.GetSetting(u"ShowNow", u""), u"Y");
}

TEST_F(IniSettingsStoreTest, JunkFileReadsAsDefaultsAndIsReplaced) {
  const QString path = PathIn(QStringLiteral("Stampix.ini"));
  // The length is passed explicitly because the data begins with a zero byte, where a plain C
  // string would end.
  WriteFile(path, QByteArray("\x00\xff\xfe[[[=\n==\n[Stampix\nFormat\n\x1b[31m junk ]]]", 40));
  IniSettingsStore store(path);
  EXPECT_EQ(store.GetSetting(u"Speed", u"250"), u"250");
  ASSERT_TRUE(store.ReplaceSection({{u"Speed", u"100"}}));
  EXPECT_EQ(IniSettingsStore(path).GetSetting(u"Speed", u"250"), u"100");
}

// Runs fn as a process that may read the directory but not write to it:
// root ignores permission bits, so as root it drops to "nobody".
int RunWithoutWriteAccess(const QString& dir, int (*fn)(const QString&), const QString& path) {
  const QByteArray native = QFile::encodeName(dir);
  const bool root = geteuid() == 0;
  // Mode 0755 lets the user that root drops to enter and list the directory, which is otherwise
  // private to its owner. When not root, 0500 takes the write bit from the owner itself.
  if (chmod(native.constData(), root ? 0755 : 0500) != 0) {
    return -1;
  }
  const pid_t child = fork();
  if (child == 0) {
    // The group has to change first: once setuid has given up root, setgid would be refused. Exit
    // code 100 lies outside the 0 to 7 that TryToWrite can return.
    if (root && (setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(100);
    }
    // _exit skips the exit handlers and stdio buffers inherited from the parent, so buffered test
    // output is not printed twice.
    _exit(fn(path));
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Write access comes back before returning, or QTemporaryDir could not remove the file inside.
  chmod(native.constData(), 0700);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Bit 1: ReplaceSection reported success; 2: SaveSetting did; 4: the old
// value could not be read back.
int TryToWrite(const QString& path) {
  IniSettingsStore store(path);
  // Both writes are tried whatever the first one gives. If only SaveSetting went through and the
  // old value stayed readable, the result would be 2; 0 means both failed and "old" was still
  // read.
  int result = 0;
  result |= store.ReplaceSection({{u"Format", u"new"}}) ? 1 : 0;
  result |= store.SaveSetting(u"ShowNow", u"Y") ? 2 : 0;
  result |= store.GetSetting(u"Format", u"") == std::u16string(u"old") ? 0 : 4;
  return result;
}

TEST_F(IniSettingsStoreTest, ReadOnlyDirectoryFailsAndKeepsTheOldFile) {
  const QString path = PathIn(QStringLiteral("Stampix.ini"));
  ASSERT_TRUE(IniSettingsStore(path).ReplaceSection({{u"Format", u"old"}}));
  // When run as root, the child reads the file as another user and needs the read bit for others;
  // without it the read would fail and set bit 4.
  ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0644), 0);
  const QByteArray before = FileBytes(path);

  EXPECT_EQ(RunWithoutWriteAccess(dir_.path(), TryToWrite, path), 0);
  EXPECT_EQ(FileBytes(path), before);
  // The listing shows that the failed writes left no extra file beside the old one.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("Stampix.ini")});
}

// Runs fn in a child process; its exit code, or -1 when it did not end
// within the deadline (it is then killed) or died.
int InChildWithin(std::chrono::seconds deadline, const std::function<int()>& fn) {
  // The child works on a copy of this process's memory, so whatever fn changes there is lost; only
  // its exit code and its effects on the file system come back.
  const pid_t child = fork();
  if (child == 0) _exit(fn());
  const auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs, which leaves room to check the
  // deadline between looks.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(child, SIGKILL);
      // The blocking wait after the kill reaps the child, so no zombie is left.
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Neither read nor replaced, and read without hanging: a FIFO (whose open
// or read would block), endless or huge files, a folder, a link loop.
TEST_F(IniSettingsStoreTest, ANameThatIsNoSaneFileIsAFailureAndStaysAsItIs) {
  const struct {
    const char* what;
    std::function<void(const QByteArray&)> make;
  } cases[] = {
      {"FIFO", [](const QByteArray& p) { ASSERT_EQ(mkfifo(p.constData(), 0600), 0); }},
      {"link to /dev/zero",
       [](const QByteArray& p) { ASSERT_EQ(symlink("/dev/zero", p.constData()), 0); }},
      {"folder", [](const QByteArray& p) { ASSERT_EQ(mkdir(p.constData(), 0700), 0); }},
      {"link loop",
       [](const QByteArray& p) { ASSERT_EQ(symlink(p.constData(), p.constData()), 0); }},
      {"5 MiB",
       [](const QByteArray& p) {
         QFile file(QFile::decodeName(p));
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         // Resizing sets the length without writing 5 MiB of data.
         ASSERT_TRUE(file.resize(5 * 1024 * 1024));
       }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a folder of its own, case1 to case5, so the listing at the end can expect
    // exactly one name.
    const QString path = PathIn(QStringLiteral("case%1/Stampix.ini").arg(++n));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    c.make(Native(path));
    struct stat before {};
    // lstat describes the name itself. stat would follow the link to /dev/zero and would fail on
    // the link loop.
    ASSERT_EQ(lstat(Native(path).constData(), &before), 0);
    // Bit 1: a read gave a value; 2: the replace reported success.
    const int result = InChildWithin(std::chrono::seconds(10), [&] {
      // The store is built under the deadline too, since its constructor already works in the
      // folder, where it clears leftover temporaries.
      IniSettingsStore store(path);
      // A name that cannot be read gives no value at all, unlike a missing file, which gives the
      // default.
      int bits = store.GetSetting(u"Format", u"default") ? 1 : 0;
      bits |= store.ReplaceSection({{u"Format", u"new"}}) ? 2 : 0;
      return bits;
    });
    EXPECT_EQ(result, 0);
    struct stat after {};
    ASSERT_EQ(lstat(Native(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // Without the System filter QDir leaves out FIFOs and broken links, and those cases would list
    // nothing.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QStringLiteral("Stampix.ini")});
  }
}

// A settings file kept elsewhere through a link stays there: the link is
// kept and its target written, also when the target is not there yet.
TEST_F(IniSettingsStoreTest, ALinkIsFollowedAndKeptAlsoWhenItsTargetIsMissing) {
  ASSERT_TRUE(QDir().mkpath(PathIn(QStringLiteral("dotfiles"))));
  ASSERT_TRUE(QDir().mkpath(PathIn(QStringLiteral("config"))));
  const QString target = PathIn(QStringLiteral("dotfiles/Stampix.ini"));
  const QString link = PathIn(QStringLiteral("config/Stampix.ini"));
  // A relative link is resolved from the folder that holds it, here config, not from the working
  // directory.
  ASSERT_EQ(symlink("../dotfiles/Stampix.ini", Native(link).constData()), 0);

  IniSettingsStore first(link);
  EXPECT_EQ(first.GetSetting(u"Format", u"default"), u"default");
  ASSERT_TRUE(first.ReplaceSection({{u"Format", u"first run"}}));
  ASSERT_TRUE(IniSettingsStore(link).SaveSetting(u"ShowNow", u"Y"));

  // A save that renamed its new file over the link's own name would leave a plain file here and
  // never reach the target.
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_TRUE(FileBytes(target).contains("Format=first run"));
  EXPECT_TRUE(FileBytes(target).contains("ShowNow=Y"));
  EXPECT_EQ(IniSettingsStore(link).GetSetting(u"Format", u""), u"first run");
  EXPECT_EQ(QDir(PathIn(QStringLiteral("dotfiles"))).entryList(QDir::Files),
            QStringList{QStringLiteral("Stampix.ini")});
}

TEST_F(IniSettingsStoreTest, TemporariesOfAKilledWriteGoAtTheNextStart) {
  const QString path = PathIn(QStringLiteral("Stampix.ini"));
  WriteFile(path, "[Stampix]\nFormat=kept\n");
  // The first three are to go: a six-character suffix, the same with .lock, and the plain .lock.
  // The others are near misses that must stay: a three-letter suffix, an eight-character one, and
  // another file's temporary.
  for (const char* name : {"Stampix.ini.AbC123", "Stampix.ini.XyZ789.lock", "Stampix.ini.lock",
                           "Stampix.ini.bak", "Stampix.ini.toolong1", "Other.ini.AbC123"}) {
    WriteFile(PathIn(QString::fromLatin1(name)), "left over");
  }
  // Constructing the store does the clean-up; no read or write is needed first.
  IniSettingsStore store(path);
  QStringList left = QDir(dir_.path()).entryList(QDir::Files);
  left.sort();
  EXPECT_EQ(left, (QStringList{QStringLiteral("Other.ini.AbC123"), QStringLiteral("Stampix.ini"),
                               QStringLiteral("Stampix.ini.bak"),
                               QStringLiteral("Stampix.ini.toolong1")}));
  EXPECT_EQ(store.GetSetting(u"Format", u""), u"kept");
}

// A second launch leaves its show request while the running instance saves
// at its end: whichever comes second must build on the other's file, never
// put the previous run's options back.
TEST_F(IniSettingsStoreTest, WritersRacingEachChangeOnlyTheirOwnKeys) {
  const QString path = PathIn(QStringLiteral("Stampix.ini"));
  int lost = 0;
  for (int round = 0; round < 150; ++round) {
    // Round 0 starts from "old a", round 25 from "old z" and round 26 from "old a" again, so
    // neighbouring rounds never share an old value.
    const std::u16string old =
        u"old " + std::u16string(1, static_cast<char16_t>(u'a' + round % 26));
    ASSERT_TRUE(IniSettingsStore(path).ReplaceSection({{u"Format", old}, {u"Speed", u"250"}}));
    // The pipe is a starting gate to which nothing is written. A read on it blocks while any copy
    // of the write end is open and returns 0 once the last one is closed.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const auto writer = [&](const std::function<bool(IniSettingsStore&)>& write) {
      const pid_t child = fork();
      if (child == 0) {
        IniSettingsStore store(path);
        char start = 0;
        // Without closing its own copy the child would wait for itself. Since this comes after the
        // store is built, neither child passes the gate until both stores exist.
        close(go[1]);
        const bool ok = read(go[0], &start, 1) == 0 && write(store);
        _exit(ok ? 0 : 1);
      }
      return child;
    };
    const pid_t save = writer([](IniSettingsStore& s) {
      return s.ReplaceSection({{u"Format", u"new"}, {u"Speed", u"100"}});
    });
    const pid_t request =
        writer([](IniSettingsStore& s) { return s.SaveSetting(u"ShowNow", u"Y"); });
    close(go[0]);
    close(go[1]);  // both start now
    int status = 0;
    for (const pid_t child : {save, request}) {
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    IniSettingsStore after(path);
    // ShowNow is not checked, because either order is valid: a replace that comes second drops it.
    // Format and Speed must hold the replace's values in both orders.
    if (after.GetSetting(u"Format", u"") != std::u16string(u"new") ||
        after.GetSetting(u"Speed", u"") != std::u16string(u"100")) {
      ++lost;
    }
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("Stampix.ini")});
}

// Puts the named environment variables back on destruction, also when an assertion ends the test
// early. One that was unset is unset again rather than left as an empty string.
class EnvironmentGuard {
 public:
  explicit EnvironmentGuard(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      // The value is copied, because a later setenv or unsetenv may invalidate the pointer from
      // getenv.
      saved_.emplace_back(name,
                          value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~EnvironmentGuard() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(IniSettingsStorePathTest, FollowsTheBaseDirectoryRules) {
  const EnvironmentGuard guard{"XDG_CONFIG_HOME", "HOME"};
  // The home directory from the user database, expected as the base when HOME is unset or not
  // absolute.
  const std::string account = getpwuid(getuid())->pw_dir;
  // A relative or empty XDG_CONFIG_HOME is passed over for .config under the home directory.
  // Trailing slashes are not doubled: a HOME of "/" gives "/.config/Quillon/Stampix.ini".
  const struct {
    const char* config;  // nullptr: unset
    const char* home;
    std::string expected;
  } cases[] = {
      {"/x/cfg", "/home/u", "/x/cfg/Quillon/Stampix.ini"},
      {"/x/cfg/", "/home/u", "/x/cfg/Quillon/Stampix.ini"},
      {"relative/cfg", "/home/u", "/home/u/.config/Quillon/Stampix.ini"},
      {"", "/home/u/", "/home/u/.config/Quillon/Stampix.ini"},
      {nullptr, "/home/u", "/home/u/.config/Quillon/Stampix.ini"},
      {nullptr, nullptr, account + "/.config/Quillon/Stampix.ini"},
      {nullptr, "relative", account + "/.config/Quillon/Stampix.ini"},
      {nullptr, "/", "/.config/Quillon/Stampix.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.config ? c.config : "(unset)") + " " +
                 (c.home ? c.home : "(unset)"));
    // Both variables are set or unset for every row, so nothing carries over from the row before.
    c.config ? setenv("XDG_CONFIG_HOME", c.config, 1) : unsetenv("XDG_CONFIG_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(IniSettingsStore::DefaultPath().toStdString(), c.expected);
  }
}

}  // namespace
}  // namespace stampix
