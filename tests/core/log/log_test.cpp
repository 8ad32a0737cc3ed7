#include "core/log/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/log_switch.h"
#include "core/skip/skip_list.h"
#include "core/skip/skipping_window_text.h"
#include "core/tracker/title_tracker.h"
#include "platform/sim/fake_program_names.h"
#include "platform/sim/simulated_desktop.h"

namespace stampix {
namespace {

// 2027-01-01 03:37:55.123 UTC.
constexpr std::int64_t kInstant = 1798774675123;

std::string Hex(WindowHandle window) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(window));
  return text;
}

class RecordingSink final : public LogSink {
 public:
  void WriteLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// Switches the log on for one test and off again, whatever the test does.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { SetLogSink(&sink); }
  void TearDown() override { SetLogSink(nullptr); }

  // The lines without their time stamps.
  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    for (const std::string& line : sink.lines) events.push_back(line.substr(line.find(' ') + 1));
    return events;
  }

  RecordingSink sink;
};

TEST(LogLineTest, FormatsTimeEventWindowAndTexts) {
  struct Case {
    LogEvent event;
    std::u16string text, other;
    std::string line;
  };
  const Case cases[] = {
      {LogEvent::kStamp, u"Alpha", u"Alpha - 03:37:55",
       "2027-01-01T03:37:55.123Z stamp 0x1a00007 \"Alpha\" -> \"Alpha - 03:37:55\""},
      {LogEvent::kForeground, u"Alpha", u"ignored",
       "2027-01-01T03:37:55.123Z foreground 0x1a00007 \"Alpha\""},
      // UTF-8 as it is; quotes, backslashes and line breaks escaped.
      {LogEvent::kRenameAdopted, u"Caf\u00e9 \"x\"", u"a\\b\nc",
       "2027-01-01T03:37:55.123Z rename-adopted 0x1a00007 \"Caf\xc3\xa9 \\\"x\\\"\" -> "
       "\"a\\\\b\\x0ac\""},
      {LogEvent::kSkipped, u"obs", u"", "2027-01-01T03:37:55.123Z skipped 0x1a00007 \"obs\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatLogLine(kInstant, c.event, 0x1a00007, c.text, c.other), c.line);
  }
}

TEST(LogLineTest, EveryEventHasItsOwnName) {
  const LogEvent events[] = {LogEvent::kForeground,      LogEvent::kStamp,
                             LogEvent::kRestore,         LogEvent::kRenameAdopted,
                             LogEvent::kRenameGivenBack, LogEvent::kSkipped,
                             LogEvent::kWriteRefused,    LogEvent::kTrayHost};
  std::vector<std::string_view> names;
  for (const LogEvent event : events) {
    const std::string_view name = LogEventName(event);
    EXPECT_EQ(name.find(' '), std::string_view::npos) << name;
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
    names.push_back(name);
  }
}

TEST(LogSwitchTest, EnvironmentOrArgumentAsksForTheLog) {
  struct Case {
    std::vector<std::u16string> arguments;
    const char* environment;
    LogLevel level;
  };
  const Case cases[] = {
      {{}, nullptr, LogLevel::kOff},
      {{}, "debug", LogLevel::kDebug},
      {{}, "DEBUG", LogLevel::kDebug},
      {{}, "", LogLevel::kOff},
      {{}, "debugging", LogLevel::kOff},
      {{}, "info", LogLevel::kOff},
      {{u"--log"}, nullptr, LogLevel::kDebug},
      {{u"/noicon", u"/log"}, "off", LogLevel::kDebug},
      {{u"--logfile"}, nullptr, LogLevel::kOff},
      {{u"/noicon"}, nullptr, LogLevel::kOff},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RequestedLogLevel(c.arguments, c.environment), c.level)
        << (c.environment != nullptr ? c.environment : "(unset)");
  }
}

TEST(LogSwitchTest, SwitchesTheSinkOnOnlyWhenAsked) {
  RecordingSink sink;
  const std::vector<std::u16string> none;
  EXPECT_FALSE(StartLogIfAsked(none, nullptr, sink));
  EXPECT_FALSE(LogEnabled());
  Log(LogEvent::kForeground, 1, u"x");
  EXPECT_TRUE(sink.lines.empty());

  const std::vector<std::u16string> asked{u"--log"};
  EXPECT_TRUE(StartLogIfAsked(asked, nullptr, sink));
  EXPECT_TRUE(LogEnabled());
  Log(LogEvent::kForeground, 1, u"x");
  SetLogSink(nullptr);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_NE(sink.lines[0].find(" foreground 0x1 \"x\""), std::string::npos);
}

TEST_F(LogTest, TrackerLogsForegroundStampRenameAndRestore) {
  SimulatedDesktop desktop;
  const WindowHandle alpha = desktop.AddWindow(u"Alpha");
  const WindowHandle beta = desktop.AddWindow(u"Beta");
  TitleTracker tracker(desktop);
  const TitleTracker::FixStringFn fix = [](const std::u16string& base) { return base + u" - 9"; };

  desktop.SetForeground(alpha);
  tracker.Tick(fix);
  tracker.Tick(fix);
  desktop.SetCaption(alpha, u"Alpha 2");
  tracker.Tick(fix);
  desktop.SetForeground(beta);
  tracker.Tick(fix);

  const std::string a = Hex(alpha);
  const std::string b = Hex(beta);
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "foreground " + a + " \"Alpha\"",
                          "stamp " + a + " \"Alpha\" -> \"Alpha - 9\"",
                          "rename-adopted " + a + " \"Alpha\" -> \"Alpha 2\"",
                          "stamp " + a + " \"Alpha 2\" -> \"Alpha 2 - 9\"",
                          "restore " + a + " \"Alpha 2 - 9\" -> \"Alpha 2\"",
                          "foreground " + b + " \"Beta\"",
                      }));
}

TEST_F(LogTest, RefusedWriteIsLoggedInsteadOfAStamp) {
  SimulatedDesktop desktop;
  const WindowHandle alpha = desktop.AddWindow(u"Alpha");
  desktop.SetRefusesWrites(alpha, true);
  TitleTracker tracker(desktop);
  desktop.SetForeground(alpha);
  tracker.Tick([](const std::u16string& base) { return base + u"!"; });
  tracker.Tick([](const std::u16string& base) { return base + u"!"; });
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_NE(sink.lines[1].find(" write-refused "), std::string::npos) << sink.lines[1];
  EXPECT_NE(sink.lines[1].find("\"Alpha!\""), std::string::npos) << sink.lines[1];
}

TEST_F(LogTest, SkippedWindowIsLoggedOnceWhileInFront) {
  SimulatedDesktop desktop;
  const WindowHandle recorder = desktop.AddWindow(u"Recorder");
  const WindowHandle editor = desktop.AddWindow(u"Editor");
  FakeProgramNames names;
  names.names = {{recorder, u"obs"}, {editor, u"editor"}};
  SkipList skipped(NameCase::kSensitive);
  skipped.Assign({u"obs"});
  SkippingWindowText windows(desktop, names, skipped);

  desktop.SetForeground(recorder);
  for (int tick = 0; tick < 3; ++tick) EXPECT_EQ(windows.GetForegroundWindow(), 0u);
  desktop.SetForeground(editor);
  EXPECT_EQ(windows.GetForegroundWindow(), editor);
  desktop.SetForeground(recorder);
  EXPECT_EQ(windows.GetForegroundWindow(), 0u);

  const std::string r = Hex(recorder);
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"skipped " + r + " \"obs\"", "skipped " + r + " \"obs\""}));
}

}  // namespace
}  // namespace stampix
