/*
 * Feeds argument lists to TakeQtOptions and compares the display, the notes and the refusal it
 * returns with a table of expected results. The refusal is compared as a whole message, so
 * rewording one means changing its row here too.
 */
#include "platform/qt/qt_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stampix {
namespace {

TEST(QtArgumentsTest, DisplayIsTakenOverPlatformOnlyAsXcbTheRestIsNoted) {
  using Args = std::vector<std::string>;
  // A value may follow as the next argument or be joined by an equals sign: -display :987 gives
  // :987 and --display=:5.1 gives :5.1. An unknown option, or -reverse with a value it does not
  // take, leaves all three results empty.
  const struct {
    Args arguments;
    std::string display;
    std::vector<std::string> notes;
    std::string refusal;
  } cases[] = {
      {{}, "", {}, ""},
      {{"/noicon", "a/noiconb"}, "", {}, ""},
      {{"-display", ":987"}, ":987", {}, ""},
      {{"--display=:5.1", "/noicon"}, ":5.1", {}, ""},
      {{"-platform", "xcb"}, "", {}, ""},
      {{"-platform", "nope"},
       "",
       {},
       "-platform nope: only xcb (X11) can reach other programs' windows"},
      {{"-platform=offscreen"},
       "",
       {},
       "-platform offscreen: only xcb (X11) can reach other programs' windows"},
      {{"-display"}, "", {}, "-display needs a value"},
      {{"-style", "nope", "-reverse", "-session", "x"},
       "",
       {"-style nope", "-reverse", "-session x"},
       ""},
      // A value is never taken for an option of its own.
      {{"-name", "-platform"}, "", {"-name -platform"}, ""},
      {{"-unknown", "-reverse=1"}, "", {}, ""},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const auto& a : c.arguments) trace += a + " ";
    SCOPED_TRACE(trace);
    const QtOptions options = TakeQtOptions(c.arguments);
    EXPECT_EQ(options.display, c.display);
    EXPECT_EQ(options.notes, c.notes);
    EXPECT_EQ(options.refusal, c.refusal);
  }
}

}  // namespace
}  // namespace stampix
