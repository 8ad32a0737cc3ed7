/*
 * Checks that ZoneWatch reports a change of the time zone file once and ignores other activity in
 * the same folder. The fixture builds a small copy of the usual layout, a "localtime" link next to
 * two zone files, and the tests change it step by step between calls of Changed.
 */
#include "platform/posix/zone_watch.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace stampix {
namespace {

namespace fs = std::filesystem;

// A zone folder of its own: "localtime" a link to one of two zone files,
// as /etc/localtime is.
class ZoneWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/stampix-zone-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    Write("Berlin", "zone one");
    Write("Tokyo", "zone two");
    fs::create_symlink(dir_ / "Berlin", dir_ / "localtime");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Truncates and rewrites the same file in place, so the directory entry stays and only the
  // content changes. This is the other way a zone can change, besides a replaced link.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::trunc) << text;
  }
  // As timedatectl and ln -sf do: a new link renamed over the old one.
  void PointAt(const std::string& name) {
    fs::create_symlink(dir_ / name, dir_ / "localtime.new");
    fs::rename(dir_ / "localtime.new", dir_ / "localtime");
  }

  fs::path dir_;
};

TEST_F(ZoneWatchTest, EachChangeOfTheZoneIsSeenOnceAndNothingElseCounts) {
  ZoneWatch watch((dir_ / "localtime").string());
  ASSERT_TRUE(watch.watching());
  // The rows run in order on one folder and build on each other. After the link moves to Tokyo, a
  // rewrite of Tokyo counts and one of Berlin no longer does, so the watch has to move along with
  // the link. It also has to outlive the link's removal and notice the plain file that takes its
  // place.
  const struct {
    const char* what;
    std::function<void()> change;
    bool seen;
  } cases[] = {
      {"nothing happened", [] {}, false},
      {"another file of the folder made", [&] { Write("unrelated", "x"); }, false},
      {"another file renamed", [&] { fs::rename(dir_ / "unrelated", dir_ / "other"); }, false},
      {"the link replaced by a rename", [&] { PointAt("Tokyo"); }, true},
      {"the new target rewritten", [&] { Write("Tokyo", "zone two, updated"); }, true},
      {"the old target rewritten", [&] { Write("Berlin", "zone one, updated"); }, false},
      {"the link removed", [&] { fs::remove(dir_ / "localtime"); }, true},
      {"a plain file put in its place", [&] { Write("localtime", "zone three"); }, true},
      {"that file rewritten in place", [&] { Write("localtime", "zone four"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(watch.Changed(), c.seen);
    // One rewrite both truncates and writes, which may raise several events. The first call has to
    // use them all up, or this second one would report the same change again.
    EXPECT_FALSE(watch.Changed()) << "a change is told once";
  }
}

TEST_F(ZoneWatchTest, NoZoneFileWatchesNothing) {
  ZoneWatch watch("");
  EXPECT_FALSE(watch.watching());
  // With an empty path even a real change of the link goes unnoticed, since nothing ties the watch
  // to this folder.
  PointAt("Tokyo");
  EXPECT_FALSE(watch.Changed());
}

}  // namespace
}  // namespace stampix
