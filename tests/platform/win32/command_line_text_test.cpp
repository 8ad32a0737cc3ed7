/*
 * Checks two views of a Windows command line: ArgumentText, which returns the raw text after the
 * program path, and ArgumentList, which splits it into separate arguments.
 */
#include "platform/win32/command_line_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stampix::win32 {
namespace {

TEST(ArgumentText, IsWhatFollowsTheProgramPath) {
  // A quoted path ends at its closing quote, even with no blank after it. Blanks before the
  // arguments are dropped, those within and after them kept, and an unterminated quote swallows
  // the whole line.
  const struct {
    const wchar_t* commandLine;
    std::u16string arguments;
  } cases[] = {
      {L"stampix.exe", u""},
      {L"stampix.exe /noicon", u"/noicon"},
      {L"C:\\Tools\\stampix.exe   a/noiconb  x", u"a/noiconb  x"},
      {L"\"C:\\Program Files\\Stampix\\stampix.exe\" /noicon", u"/noicon"},
      {L"\"C:\\Program Files\\Stampix\\stampix.exe\"/noicon", u"/noicon"},
      {L"stampix.exe\t\"quoted arg\" tail ", u"\"quoted arg\" tail "},
      {L"\"unterminated path /noicon", u""},
      {L"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.commandLine, c.commandLine + wcslen(c.commandLine)));
    EXPECT_EQ(ArgumentText(c.commandLine), c.arguments);
  }
}

TEST(ArgumentList, SplitsAsTheSystemDoesWithoutTheProgram) {
  // Quotes group "$c - $tt" into one argument and are themselves removed.
  EXPECT_EQ(ArgumentList(L"\"C:\\Program Files\\stampix.exe\" --compose \"$c - $tt\" --caption "
                         L"\u65E5\u672C"),
            (std::vector<std::u16string>{u"--compose", u"$c - $tt", u"--caption", u"日本"}));
  EXPECT_TRUE(ArgumentList(L"stampix.exe").empty());
}

}  // namespace
}  // namespace stampix::win32
