#include "core/log/log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/text/utf8.h"

namespace stampix {

namespace {

void AppendNumber(std::string& out, long long value, int width) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%0*lld", width, value);
  out += digits;
}

void AppendTime(std::string& out, std::int64_t utcMilliseconds) {
  using namespace std::chrono;
  const sys_time<milliseconds> instant{milliseconds{utcMilliseconds}};
  const sys_days day = floor<days>(instant);
  const year_month_day date{day};
  const hh_mm_ss time{instant - day};
  AppendNumber(out, static_cast<int>(date.year()), 4);
  out += '-';
  AppendNumber(out, static_cast<unsigned>(date.month()), 2);
  out += '-';
  AppendNumber(out, static_cast<unsigned>(date.day()), 2);
  out += 'T';
  AppendNumber(out, time.hours().count(), 2);
  out += ':';
  AppendNumber(out, time.minutes().count(), 2);
  out += ':';
  AppendNumber(out, time.seconds().count(), 2);
  out += '.';
  AppendNumber(out, time.subseconds().count(), 3);
  out += 'Z';
}

// Quotes, backslashes and control characters escaped: a caption cannot break
// the line or fake the end of its text.
void AppendQuoted(std::string& out, std::u16string_view text) {
  out += '"';
  for (const char c : Utf16ToUtf8(text)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

// Which events carry a second text (before -> after).
bool HasTwoTexts(LogEvent event) {
  return event == LogEvent::kStamp || event == LogEvent::kRestore ||
         event == LogEvent::kRenameAdopted || event == LogEvent::kWriteRefused;
}

}  // namespace

void SetLogSink(LogSink* sink) { log_detail::sink.store(sink, std::memory_order_release); }

std::string_view LogEventName(LogEvent event) {
  switch (event) {
    case LogEvent::kForeground:
      return "foreground";
    case LogEvent::kStamp:
      return "stamp";
    case LogEvent::kRestore:
      return "restore";
    case LogEvent::kRenameAdopted:
      return "rename-adopted";
    case LogEvent::kRenameGivenBack:
      return "rename-given-back";
    case LogEvent::kSkipped:
      return "skipped";
    case LogEvent::kWriteRefused:
      return "write-refused";
    case LogEvent::kTrayHost:
      return "tray-host";
  }
  return "event";
}

std::string FormatLogLine(std::int64_t utcMilliseconds, LogEvent event, std::uint64_t window,
                          std::u16string_view text, std::u16string_view other) {
  std::string line;
  line.reserve(64 + 2 * (text.size() + other.size()));
  AppendTime(line, utcMilliseconds);
  line += ' ';
  line += LogEventName(event);
  char handle[24];
  std::snprintf(handle, sizeof handle, " 0x%llx ", static_cast<unsigned long long>(window));
  line += handle;
  AppendQuoted(line, text);
  if (HasTwoTexts(event)) {
    line += " -> ";
    AppendQuoted(line, other);
  }
  return line;
}

LogLevel LogLevelFrom(std::string_view environmentValue) {
  constexpr std::string_view kDebug = "debug";
  const bool debug =
      std::equal(environmentValue.begin(), environmentValue.end(), kDebug.begin(), kDebug.end(),
                 [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
  return debug ? LogLevel::kDebug : LogLevel::kOff;
}

namespace log_detail {

void Write(LogEvent event, std::uint64_t window, std::u16string_view text,
           std::u16string_view other) {
  LogSink* const sink = log_detail::sink.load(std::memory_order_acquire);
  if (sink == nullptr) return;
  const auto now =
      std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
  sink->WriteLine(FormatLogLine(now.time_since_epoch().count(), event, window, text, other));
}

}  // namespace log_detail

}  // namespace stampix
