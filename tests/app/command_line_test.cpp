/*
 * Checks how the command line is taken: which texts hide the icon, what --compose, --help and
 * --version print, which misuse is refused, and which arguments let the program start as usual.
 * RunCommandLine gets the arguments and a fixed clock and hands back an outcome whose handled flag
 * separates a finished command from a normal start, with exit code, output and error text beside
 * it. SCOPED_TRACE puts the running case into a failure message, as the cases of a table share
 * their assertions.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <stampix/version.h>

#include <string>
#include <vector>

#include "core/composer/token_values.h"
#include "core/text/utf8.h"
#include "platform/sim/fixed_surroundings.h"
#include "ui/icon_switch.h"

namespace stampix {
namespace {

std::vector<std::u16string> Args(std::initializer_list<const char*> args) {
  std::vector<std::u16string> out;
  for (const char* a : args) out.push_back(Utf8ToUtf16(a));
  return out;
}

TEST(CommandLineTest, NoIconIsTheExactSevenCharactersAnywhere) {
  struct Case {
    const char* commandLine;
    bool showIcon;
  };
  // The search is for the text itself, case and all, wherever it stands: a/noiconb hides the icon,
  // while /NOICON and /no icon do not.
  const Case cases[] = {{"", true},           {"/noicon", false}, {"x /noicon y", false},
                        {"a/noiconb", false}, {"-noicon", true},  {"//NoIcon", true},
                        {"/NOICON", true},    {"/no icon", true}, {"/noico", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    EXPECT_EQ(ShowIconFor(Utf8ToUtf16(c.commandLine)), c.showIcon);
  }
  // Arguments are joined with one space, so the bounds of "b c" are gone in the result.
  EXPECT_EQ(JoinArguments(Args({"a", "/noicon", "b c"})), u"a /noicon b c");
  EXPECT_EQ(JoinArguments(Args({})), u"");
}

TEST(CommandLineTest, ComposePrintsTheCaptionTheTemplateGivesNow) {
  struct Case {
    std::vector<std::u16string> args;
    const char* out;
  };
  // The fixed clock stands at 21:05:07 on 5 March 2004. Rules run in the given order, each on the
  // result of the one before: ab becomes x, then y. A rule without >>> removes its text, and an
  // empty template still prints its line end.
  const Case cases[] = {
      {Args({"--compose", "$c - $tt", "--caption", "Report - Editor"}),
       "Report - Editor - 21:05:07\n"},
      {Args({"--compose", "$c - $tt", "--caption", "Report - Editor", "--ampm"}),
       "Report - Editor - 09:05:07 PM\n"},
      {Args({"--compose", "$c - $tt", "--caption", "Start page - Microsoft Internet Explorer",
             "--rule", " - Microsoft Internet Explorer"}),
       "Start page - 21:05:07\n"},
      {Args({"--compose", "$c", "--caption", "ab", "--rule", "ab>>>x", "--rule", "x>>>y"}), "y\n"},
      {Args({"--compose", "$dd"}), "5 Mar, 2004\n"},
      {Args({"--compose", ""}), "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(JoinArguments(c.args)));
    FixedSurroundings clock;
    const CommandLineOutcome outcome = RunCommandLine(c.args, clock);
    EXPECT_TRUE(outcome.handled);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(Utf16ToUtf8(outcome.out), c.out);
    EXPECT_EQ(outcome.err, u"");
  }
}

TEST(CommandLineTest, HelpAndVersionPrintAndEnd) {
  FixedSurroundings clock;
  for (const char* asked : {"--help", "/?"}) {
    SCOPED_TRACE(asked);
    const CommandLineOutcome help = RunCommandLine(Args({asked}), clock);
    EXPECT_TRUE(help.handled);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, UsageText());
    EXPECT_NE(help.out.find(u"--compose TEMPLATE"), std::u16string::npos);
  }

  const CommandLineOutcome version = RunCommandLine(Args({"--version"}), clock);
  EXPECT_TRUE(version.handled);
  EXPECT_EQ(Utf16ToUtf8(version.out), std::string("Stampix ") + kVersionText + "\n");
}

TEST(CommandLineTest, MisuseEndsWithCodeTwoAndTheUsage) {
  // A known first argument claims the command line, so a missing value, an unknown option or a
  // surplus argument after it is an error and not a normal start.
  const std::vector<std::u16string> cases[] = {
      Args({"--compose"}),
      Args({"--compose", "$c", "--caption"}),
      Args({"--compose", "$c", "--rule"}),
      Args({"--compose", "$c", "--bogus"}),
      Args({"--help", "extra"}),
      Args({"/?", "/noicon"}),
      Args({"--version", "--help"}),
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(Utf16ToUtf8(JoinArguments(args)));
    FixedSurroundings clock;
    const CommandLineOutcome outcome = RunCommandLine(args, clock);
    EXPECT_TRUE(outcome.handled);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.out, u"");
    EXPECT_NE(outcome.err.find(UsageText()), std::u16string::npos);
  }
}

// --help and /? carry the help of the options window: every token the
// composer replaces and both forms of a rule, one per indented line.
TEST(CommandLineTest, HelpListsEveryTokenAndTheRuleForms) {
  const std::u16string usage = UsageText();
  std::vector<std::u16string_view> tokens{kCaptionToken};
  for (const TokenSpec& token : kTokens) tokens.push_back(token.text);
  for (const std::u16string_view token : tokens) {
    // The leading line break and the colon pin the token to the start of a line; a bare search for
    // $c could match inside other text.
    std::u16string line(u"\n  ");
    line.append(token).push_back(u':');
    EXPECT_NE(usage.find(line), std::u16string::npos) << Utf16ToUtf8(token);
  }
  EXPECT_NE(usage.find(u"\n  FIND>>>REPLACEMENT puts REPLACEMENT for every FIND.\n"),
            std::u16string::npos);
  EXPECT_TRUE(usage.ends_with(u"\n")) << "the last line ends too";
}

TEST(CommandLineTest, AnythingElseStartsTheProgram) {
  // The first argument decides: --help behind -x or /? behind /noicon is not taken as a command.
  const std::vector<std::u16string> cases[] = {Args({}), Args({"/noicon"}), Args({"-x", "--help"}),
                                               Args({"compose"}), Args({"/noicon", "/?"})};
  for (const auto& args : cases) {
    SCOPED_TRACE(Utf16ToUtf8(JoinArguments(args)));
    FixedSurroundings clock;
    EXPECT_FALSE(RunCommandLine(args, clock).handled);
    // A normal start must not have read the clock on the way.
    EXPECT_EQ(clock.readings(), 0);
  }
}

}  // namespace
}  // namespace stampix
