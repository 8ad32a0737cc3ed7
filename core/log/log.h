#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace stampix {

// What the user's log records: one line per event, switched on with
// STAMPIX_LOG=debug or --log.
enum class LogLevel { kOff, kDebug };

enum class LogEvent {
  kForeground,       // another window came to the front: its caption
  kStamp,            // a stamp written: the window's own caption, the stamp
  kRestore,          // a caption given back: the stamp taken off, the caption
  kRenameAdopted,    // the window's program set a caption: the old, the new one
  kRenameGivenBack,  // a rename our write went over, put back: the caption
  kSkipped,          // a window of a skipped program in front: the program
  kWriteRefused,     // a write not taken: what the window showed, the text
  kTrayHost,         // the tray host the icon is shown on, or one that appeared
};

// Where the lines go. Called from any thread, one whole line (UTF-8, no
// newline) per call.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void WriteLine(std::string_view line) = 0;
};

namespace log_detail {
inline std::atomic<LogSink*> sink{nullptr};
void Write(LogEvent event, std::uint64_t window, std::u16string_view text,
           std::u16string_view other);
}  // namespace log_detail

// The process's log: a sink switches it on, null off. The sink must outlive
// every thread that logs.
void SetLogSink(LogSink* sink);

// One atomic load: callers that must build a text for the line ask first.
inline bool LogEnabled() { return log_detail::sink.load(std::memory_order_relaxed) != nullptr; }

// Logs nothing and costs one load when the log is off.
inline void Log(LogEvent event, std::uint64_t window, std::u16string_view text = {},
                std::u16string_view other = {}) {
  if (LogEnabled()) log_detail::Write(event, window, text, other);
}

// The event's name in a line: "foreground", "stamp", "restore"...
std::string_view LogEventName(LogEvent event);

// One line: the UTC time with milliseconds, the event, the window in hex and
// the texts in quotes, escaped so that the line stays one line:
//   2027-01-01T03:37:55.123Z stamp 0x1a00007 "Alpha" -> "Alpha - 03:37:55"
std::string FormatLogLine(std::int64_t utcMilliseconds, LogEvent event, std::uint64_t window,
                          std::u16string_view text, std::u16string_view other);

// "debug" (any case) asks for the log; anything else, or nothing, does not.
LogLevel LogLevelFrom(std::string_view environmentValue);

}  // namespace stampix
