/*
 * Drives CaptionRecordFile against real files: each fixture test gets a fresh directory under
 * /tmp, and the record lives in it as "record", with "record.new" as the temporary name during a
 * write. The first tests follow a record through write, read and clear, then through refused reads
 * and failed writes, where the status returned matters as much as the bytes. The later tests need
 * no fixture: they check how a runtime directory and a display name become a path, and when writes
 * are synced to disk.
 */
#include "platform/posix/caption_record_file.h"

#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace stampix {
namespace {

class CaptionRecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/stampix-record-test.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    path = dir + "/record";
  }
  void TearDown() override {
    // rmdir removes an empty directory only, so each name a test may have made goes first. Most
    // tests make just some of them, and an unlink of a missing name fails without harm. For a
    // symbolic link it removes the link, not the target.
    for (const char* name : {"/record", "/record.new", "/elsewhere"})
      ::unlink((dir + name).c_str());
    ::rmdir(dir.c_str());
  }
  void PutFile(const std::string& at, const std::string& bytes, mode_t mode) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before chmod. Setting the mode afterwards gives exactly the bits asked for, since chmod
    // ignores the umask.
    std::ofstream(at, std::ios::binary) << bytes;
    ASSERT_EQ(::chmod(at.c_str(), mode), 0);
  }

  std::string dir;
  std::string path;
};

TEST_F(CaptionRecordFileTest, WriteReadClear) {
  CaptionRecordFile file(path);
  EXPECT_EQ(file.Read().status, CaptionRecordStore::ReadStatus::kAbsent);
  // Clearing a record that was never written counts as success, so callers need not check for one
  // first.
  EXPECT_TRUE(file.Clear());

  const mode_t old = ::umask(0);  // the file stays private whatever the umask
  // The length is given because the literal holds a NUL: 6 for "record", 1 for the NUL and 10 for
  // "with a NUL" make 17. Without it the string would end after "record", and the test could not
  // show that bytes after a NUL survive.
  const std::string bytes("record\0with a NUL", 17);
  EXPECT_TRUE(file.Write(bytes));
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(file.Read().status, CaptionRecordStore::ReadStatus::kRead);
  EXPECT_EQ(file.Read().bytes, bytes);

  EXPECT_TRUE(file.Write("second"));
  EXPECT_EQ(file.Read().bytes, "second");
  // A non-zero result from access means the temporary name is gone, so a finished write leaves
  // just the record behind.
  EXPECT_NE(::access((path + ".new").c_str(), F_OK), 0);

  EXPECT_TRUE(file.Clear());
  EXPECT_EQ(file.Read().status, CaptionRecordStore::ReadStatus::kAbsent);
}

TEST_F(CaptionRecordFileTest, OnlyAPrivatePlainFileIsTrusted) {
  struct Case {
    const char* name;
    mode_t mode;
    bool symlink;
  };
  // Each row breaks a single rule, so a refusal can have one cause. The first is a plain file
  // whose mode lets others read it; the second leads to a file with the right mode 0600, which
  // leaves the link itself as the reason.
  const Case cases[] = {{"readable by others", 0644, false}, {"a symbolic link", 0600, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(path.c_str());
    if (c.symlink) {
      PutFile(dir + "/elsewhere", "planted", c.mode);
      ASSERT_EQ(::symlink((dir + "/elsewhere").c_str(), path.c_str()), 0);
    } else {
      PutFile(path, "planted", c.mode);
    }
    // The answer must be kFailed and not kAbsent: something is there, but its bytes are not to be
    // used.
    EXPECT_EQ(CaptionRecordFile(path).Read().status, CaptionRecordStore::ReadStatus::kFailed);
  }
}

TEST_F(CaptionRecordFileTest, FailedWriteKeepsTheOldRecord) {
  CaptionRecordFile file(path);
  ASSERT_TRUE(file.Write("old"));
  // The temporary name is taken by a directory, so the new file cannot be made.
  ASSERT_EQ(::mkdir((path + ".new").c_str(), 0700), 0);
  EXPECT_FALSE(file.Write("new"));
  ::rmdir((path + ".new").c_str());
  // The old bytes are still readable because the failure came at the temporary name, before the
  // record itself was touched.
  EXPECT_EQ(file.Read().bytes, "old");
  EXPECT_FALSE(CaptionRecordFile(dir + "/missing/record").Write("x"));
}

TEST(CaptionRecordFileNameTest, OneFilePerDisplayInsideTheRuntimeDirectory) {
  struct Case {
    const char* runtimeDir;
    const char* display;
    const char* path;  // null: no record file
  };
  // The first three rows give no file because the runtime directory is null, empty or not
  // absolute. In the others the screen number is dropped and ':' and '/' become '_', so
  // "host:10.0" ends as "host_10". The same replacement turns "../../etc/x" into one file name
  // that cannot climb out of the directory.
  const Case cases[] = {
      {nullptr, ":0", nullptr},
      {"", ":0", nullptr},
      {"relative/dir", ":0", nullptr},
      {"/run/user/1000", ":0", "/run/user/1000/stampix-captions-_0"},
      {"/run/user/1000", "host:10.0", "/run/user/1000/stampix-captions-host_10"},
      {"/r", "../../etc/x", "/r/stampix-captions-.._.._etc_x"},
      {"/r", nullptr, "/r/stampix-captions-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display != nullptr ? c.display : "(no display)");
    const auto file = CaptionRecordFile::ForDisplay(c.runtimeDir, c.display);
    ASSERT_EQ(file.has_value(), c.path != nullptr);
    if (file) {
      EXPECT_EQ(file->path(), c.path);
    }
  }
}

TEST(CaptionRecordFileSyncTest, WritesToMemoryAreNotSynced) {
  struct statfs fs {};
  // The expectation holds for a memory file system alone, so a machine where /dev/shm is missing
  // or of another type skips the test.
  if (::statfs("/dev/shm", &fs) != 0 || fs.f_type != TMPFS_MAGIC) {
    GTEST_SKIP() << "no tmpfs at /dev/shm";
  }
  EXPECT_FALSE(CaptionRecordFile("/dev/shm/stampix-record").syncsWrites());
  // A folder that cannot be looked at is synced, as a disk would need.
  EXPECT_TRUE(CaptionRecordFile("/nonexistent-folder/record").syncsWrites());
}

TEST(CaptionRecordFileNameTest, EverySpellingOfADisplayNamesOneRecord) {
  struct Case {
    const char* display;
    const char* key;
  };
  // A local display loses its "unix" spelling and its screen: "unix/unix:93.0" becomes ":93". A
  // host name stays, so "localhost:10.0" becomes "localhost:10" and not ":10".
  const Case cases[] = {
      {":93", ":93"},
      {":93.0", ":93"},
      {":93.1", ":93"},
      {"unix:93", ":93"},
      {"unix:93.0", ":93"},
      {"unix/:93", ":93"},
      {"unix/unix:93.0", ":93"},
      // Another host, or TCP to this one (an ssh forward), is another server.
      {"remote.example:10.0", "remote.example:10"},
      {"tcp/remote.example:10", "remote.example:10"},
      {"localhost:10.0", "localhost:10"},
      {"[::1]:0", "[::1]:0"},
      {"/private/tmp/launch-x/org.xquartz:0", "/private/tmp/launch-x/org.xquartz:0"},
      // Not a display name: taken as it is.
      {"", ""},
      {"nonsense", "nonsense"},
      {":x", ":x"},
      {"host:", "host:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(CaptionRecordFile::DisplayKey(c.display), c.key);
  }
  // Checks that ForDisplay goes through the same key: both spellings reduce to ":93" before the
  // path is made.
  EXPECT_EQ(CaptionRecordFile::ForDisplay("/r", ":93.0")->path(),
            CaptionRecordFile::ForDisplay("/r", "unix:93")->path());
}

}  // namespace
}  // namespace stampix
