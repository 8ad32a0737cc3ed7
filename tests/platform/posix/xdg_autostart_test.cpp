/*
 * Tests the autostart entry that XdgAutostart keeps as autostart/stampix.desktop below a
 * configuration directory, here a fresh temporary one per test. Tests switch the entry on and off
 * through SetEnabled, or plant a file of their own, then compare Enabled with what is on disk. A
 * separate table covers DesktopExecValue, which turns a program path into the Exec line or refuses
 * it. The last tests replace the entry by symbolic links, which a write has to follow and leave in
 * place.
 */
#include "platform/posix/xdg_autostart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace stampix {
namespace {

namespace fs = std::filesystem;

class XdgAutostartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "stampix-autostart.XXXXXX").string();
    // mkdtemp fills in the X characters inside the string's own buffer, so pattern holds the real
    // directory name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home = pattern;
    // The object needs the directory's name, which exists only from here on; the optional lets the
    // fixture hold it before that.
    autostart.emplace(home.string(), "/usr/bin/stampix");
  }
  void TearDown() override { fs::remove_all(home); }

  void WriteEntry(const std::string& text) {
    fs::create_directories(home / "autostart");
    std::ofstream(home / "autostart" / "stampix.desktop") << text;
  }
  // Opening the path follows symbolic links, so in the link tests this returns the text of the
  // file at the end. A missing entry gives an empty string.
  std::string Entry() const {
    std::ifstream in(home / "autostart" / "stampix.desktop");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path home;
  std::optional<XdgAutostart> autostart;
};

TEST_F(XdgAutostartTest, OnWritesAnEntryThatStartsTheRunningBinaryAndOffRemovesIt) {
  XdgAutostart entry(home.string(), "/opt/stampix/bin/stampix");
  EXPECT_FALSE(entry.Enabled());
  ASSERT_TRUE(entry.SetEnabled(true));
  EXPECT_TRUE(entry.Enabled());
  const std::string text = Entry();
  // rfind with start position 0 can match only at the beginning, so this checks that the text
  // starts with the group header.
  EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u) << text;
  // The line breaks on both sides make this match a whole line, not a part of a longer one.
  EXPECT_NE(text.find("\nType=Application\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nExec=/opt/stampix/bin/stampix\n"), std::string::npos) << text;
  // Written through a temporary file renamed over the entry: none is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(home / "autostart"), fs::directory_iterator()), 1);

  ASSERT_TRUE(entry.SetEnabled(false));
  EXPECT_FALSE(entry.Enabled());
  EXPECT_FALSE(fs::exists(home / "autostart" / "stampix.desktop"));
  EXPECT_TRUE(entry.SetEnabled(false)) << "switching off what is off succeeds";
}

TEST_F(XdgAutostartTest, OnReplacesAnEntryADesktopSwitchedOff) {
  // The entry is switched off by Hidden=true and names another program. Switching on has to remove
  // the Hidden line, since it would otherwise keep the entry off.
  WriteEntry("[Desktop Entry]\nType=Application\nExec=/old/stampix\nHidden=true\n");
  ASSERT_FALSE(autostart->Enabled());
  ASSERT_TRUE(autostart->SetEnabled(true));
  EXPECT_TRUE(autostart->Enabled());
  EXPECT_EQ(Entry().find("Hidden"), std::string::npos);
}

struct EntryCase {
  const char* name;
  const char* text;
  bool enabled;
};

// Joins the temporary directory of the fixture with a table row per test, so each row starts
// without an entry.
class XdgAutostartEntries : public XdgAutostartTest,
                            public ::testing::WithParamInterface<EntryCase> {};

TEST_P(XdgAutostartEntries, StateIsReadFromTheEntryAsDesktopsRead) {
  WriteEntry(GetParam().text);
  EXPECT_EQ(autostart->Enabled(), GetParam().enabled);
}

// Hidden=true or X-GNOME-Autostart-enabled=false switches the entry off, with or without spaces
// around '='. The key counts only inside [Desktop Entry]; the same line under another group
// changes nothing. The names become part of the test names, where GoogleTest wants them unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Entries, XdgAutostartEntries,
    ::testing::Values(
        EntryCase{"Plain", "[Desktop Entry]\nType=Application\nExec=stampix\n", true},
        EntryCase{"Hidden", "[Desktop Entry]\nExec=stampix\nHidden=true\n", false},
        EntryCase{"HiddenFalse", "[Desktop Entry]\nExec=stampix\nHidden=false\n", true},
        EntryCase{"GnomeSwitchedOff",
                  "[Desktop Entry]\nExec=stampix\nX-GNOME-Autostart-enabled=false\n", false},
        EntryCase{"HiddenInAnotherGroupCountsNot",
                  "[Desktop Entry]\nExec=stampix\n[Desktop Action x]\nHidden=true\n", true},
        EntryCase{"SpacesAroundEquals", "[Desktop Entry]\nExec=stampix\nHidden = true\n", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(XdgAutostartTest, AFolderInPlaceOfTheEntryIsOff) {
  // Something exists under the entry's name but cannot be read as a file, so a bare check for
  // existence would give the wrong answer.
  fs::create_directories(home / "autostart" / "stampix.desktop");
  EXPECT_FALSE(autostart->Enabled());
}

TEST_F(XdgAutostartTest, UnwritableFolderReportsTheFailure) {
  // Permission bits do not hold root back, so the write would succeed and the expectation fail.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  fs::create_directories(home / "autostart");
  // Without the write bit no file can be created inside. TearDown can still remove the folder
  // while it is empty, because that needs write permission on its parent.
  fs::permissions(home / "autostart", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(autostart->SetEnabled(true));
  EXPECT_FALSE(autostart->Enabled());
}

struct ExecCase {
  const char* name;
  std::string program;
  std::optional<std::string> exec;  // nullopt: no entry can hold the path
};

class DesktopExec : public ::testing::TestWithParam<ExecCase> {};

TEST_P(DesktopExec, PathIsQuotedAndEscapedOnlyWhenItNeedsIt) {
  EXPECT_EQ(DesktopExecValue(GetParam().program), GetParam().exec);
}

// Two layers of escaping add up. Inside quotes '$' becomes \$, and the desktop file's own string
// rule then doubles the backslash, giving \\$. A backslash in the path is doubled by each layer
// and ends as four. A percent sign is written twice, with env in front of the path. Line breaks,
// tabs, NULs and bytes that are not valid UTF-8 give no value at all.
INSTANTIATE_TEST_SUITE_P(
    Paths, DesktopExec,
    ::testing::Values(ExecCase{"Plain", "/usr/bin/stampix", "/usr/bin/stampix"},
                      ExecCase{"Space", "/opt/My Tools/stampix", "\"/opt/My Tools/stampix\""},
                      ExecCase{"Percent", "/opt/100%/stampix", "env /opt/100%%/stampix"},
                      ExecCase{"PercentQuoted", "/opt/100% sure/stampix",
                               "env \"/opt/100%% sure/stampix\""},
                      ExecCase{"Dollar", "/opt/$x/stampix", R"("/opt/\\$x/stampix")"},
                      ExecCase{"Quote", "/opt/a\"b/stampix", R"("/opt/a\\"b/stampix")"},
                      ExecCase{"Backslash", "/opt/a\\b/stampix", R"("/opt/a\\\\b/stampix")"},
                      ExecCase{"Utf8", "/opt/Werkzeuge f\xc3\xbcr/stampix",
                               "\"/opt/Werkzeuge f\xc3\xbcr/stampix\""},
                      ExecCase{"Newline", "/opt/a\nb/stampix", std::nullopt},
                      ExecCase{"Tab", "/opt/a\tb/stampix", std::nullopt},
                      ExecCase{"Latin1", "/opt/f\xfcr/stampix", std::nullopt},
                      ExecCase{"TruncatedUtf8", "/opt/\xc3/stampix", std::nullopt},
                      ExecCase{"Nul", std::string("/opt/a\0b", 8), std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST_F(XdgAutostartTest, APathNoEntryCanHoldIsRefusedAndShowsOff) {
  XdgAutostart entry(home.string(), "/opt/new\nline/stampix");
  EXPECT_FALSE(entry.SetEnabled(true));
  EXPECT_FALSE(entry.Enabled());
  // The refusal comes without leaving a file, not even a partial one.
  EXPECT_FALSE(fs::exists(home / "autostart" / "stampix.desktop"));
}

TEST_F(XdgAutostartTest, AnEntryThatIsALinkStaysOneAndItsFileIsWritten) {
  struct Case {
    const char* name;
    std::string link;  // what the entry's link holds
    fs::path file;     // where that leads
  };
  // A relative link counts from the folder that holds it, so "../dotfiles/stampix.desktop" starts
  // at home/autostart and leads to home/dotfiles. The chained row passes through hop.desktop, so
  // following a single link would write over the hop instead of the final file.
  const Case cases[] = {
      {"absolute", (home / "dotfiles" / "stampix.desktop").string(),
       home / "dotfiles" / "stampix.desktop"},
      {"relative", "../dotfiles/stampix.desktop", home / "dotfiles" / "stampix.desktop"},
      {"chained", (home / "dotfiles" / "hop.desktop").string(),
       home / "dotfiles" / "stampix.desktop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole loop, so both folders are rebuilt here; create_symlink throws
    // when the name is already taken.
    fs::remove_all(home / "autostart");
    fs::remove_all(home / "dotfiles");
    fs::create_directories(home / "autostart");
    fs::create_directories(home / "dotfiles");
    fs::create_symlink(home / "dotfiles" / "stampix.desktop", home / "dotfiles" / "hop.desktop");
    const fs::path entryPath = home / "autostart" / "stampix.desktop";
    fs::create_symlink(c.link, entryPath);
    ASSERT_FALSE(autostart->Enabled());  // a dangling link is no entry

    ASSERT_TRUE(autostart->SetEnabled(true));
    EXPECT_TRUE(fs::is_symlink(entryPath));
    // The link's stored text is compared, so a relative link rewritten as an absolute one would
    // fail too.
    EXPECT_EQ(fs::read_symlink(entryPath), c.link);
    EXPECT_NE(Entry().find("\nExec=/usr/bin/stampix\n"), std::string::npos);
    // symlink_status does not follow links, so this proves that the final file is itself a plain
    // file, not one more link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.file)));
    EXPECT_TRUE(autostart->Enabled());
    // Written again over the same file, the link still in place.
    ASSERT_TRUE(autostart->SetEnabled(true));
    EXPECT_TRUE(fs::is_symlink(entryPath));
  }
}

TEST_F(XdgAutostartTest, ALinkLoopIsRefused) {
  fs::create_directories(home / "autostart");
  // The link's target is its own name in the same folder, so following it never reaches a file.
  // The write has to give up with false instead of looping or replacing the link.
  fs::create_symlink("stampix.desktop", home / "autostart" / "stampix.desktop");
  EXPECT_FALSE(autostart->SetEnabled(true));
  EXPECT_FALSE(autostart->Enabled());
}

}  // namespace
}  // namespace stampix
