// Outside view of how fast Stampix follows the desktop: an X client of its
// own makes two windows, moves the focus between them, renames them, and
// timestamps the PropertyNotify events that Stampix's writes cause. Needs a
// running Stampix on DISPLAY with a window manager (run_latency.sh sets it
// up). Prints p50/p99 of focus -> stamp, focus -> restore, rename -> stamp,
// the lag of the seconds digit after the true second, and how many renames
// sent around a stamp instant were lost.
#include <poll.h>
#include <time.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "pager_client.h"

namespace {

using namespace pager_client;

xcb_atom_t netWmName, utf8String;

timespec Realtime() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return t;
}

std::string Title(xcb_window_t window) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, window, netWmName, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
      nullptr);
  std::string text;
  if (reply != nullptr) {
    text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                static_cast<std::size_t>(xcb_get_property_value_length(reply)));
  }
  std::free(reply);
  return text;
}

void SetTitle(xcb_window_t window, const std::string& title) {
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmName, utf8String, 8,
                      static_cast<std::uint32_t>(title.size()), title.data());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, utf8String, 8,
                      static_cast<std::uint32_t>(title.size()), title.data());
  xcb_flush(connection);
}

xcb_window_t MakeWindow(const std::string& title) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t window = xcb_generate_id(connection);
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 200, 100, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
  SetTitle(window, title);
  xcb_map_window(connection, window);
  xcb_flush(connection);
  return window;
}

// One PropertyNotify with the time it was taken from the connection.
struct Change {
  xcb_window_t window;
  xcb_atom_t atom;
  double at;      // monotonic seconds
  timespec wall;  // realtime
};

std::optional<Change> NextChange(double deadline) {
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      const double at = Monotonic();
      const timespec wall = Realtime();
      std::optional<Change> change;
      if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        change = Change{notify->window, notify->atom, at, wall};
      }
      std::free(event);
      if (change) return change;
    }
    const double left = deadline - Monotonic();
    if (left <= 0 || xcb_connection_has_error(connection)) return std::nullopt;
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(std::ceil(left * 1000)));
  }
}

const std::regex kStamped(R"((.*) - (\d\d):(\d\d):(\d\d))");

bool IsStampOf(const std::string& title, const std::string& own) {
  std::smatch m;
  return std::regex_match(title, m, kStamped) && m[1] == own;
}

struct Figures {
  std::vector<double> ms;
  void Add(double seconds) { ms.push_back(seconds * 1000); }
  void Print(const char* what) {
    if (ms.empty()) {
      std::printf("%-34s no samples\n", what);
      return;
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
      return ms[std::min(ms.size() - 1, static_cast<std::size_t>(std::ceil(q * ms.size())) - 1)];
    };
    std::printf("%-34s n=%3zu  p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms\n", what, ms.size(),
                at(0.5), at(0.99), ms.back());
  }
};

// Drains what is queued, so that a round starts from a quiet connection.
void Settle(double seconds) {
  const double end = Monotonic() + seconds;
  while (NextChange(end)) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 40;
  const int lagSeconds = argc > 2 ? std::atoi(argv[2]) : 10;
  const int sweeps = argc > 3 ? std::atoi(argv[3]) : 40;
  if (!Connect()) {
    std::fputs("latency_bench: cannot open the display\n", stderr);
    return 1;
  }
  netWmName = Intern("_NET_WM_NAME");
  utf8String = Intern("UTF8_STRING");
  const std::uint32_t rootMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootMask);

  std::map<xcb_window_t, std::string> own;
  const xcb_window_t windows[2] = {MakeWindow("Alpha"), MakeWindow("Beta")};
  own[windows[0]] = "Alpha";
  own[windows[1]] = "Beta";
  Settle(1.0);
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> pause(0.15, 0.45);

  // Focus moves: from the window manager's _NET_ACTIVE_WINDOW to the
  // stamp on the new window and the own title back on the old one.
  Figures focusStamp, focusRestore, renameStamp, secondsLag;
  int focusMissed = 0;
  for (int i = 0; i < rounds + 1; ++i) {
    const xcb_window_t to = windows[i % 2];
    const xcb_window_t from = windows[(i + 1) % 2];
    const bool fromStamped = IsStampOf(Title(from), own[from]);
    Activate(to);
    // The window manager may first make no window active, then the new one.
    double leaveAt = -1, focusAt = -1, stampAt = -1, restoreAt = fromStamped ? -1 : 0;
    const double deadline = Monotonic() + 3.0;
    while (focusAt < 0 || stampAt < 0 || restoreAt < 0) {
      const std::optional<Change> change = NextChange(deadline);
      if (!change) break;
      if (change->window == root && change->atom == netActiveWindow) {
        if (leaveAt < 0) leaveAt = change->at;
        if (focusAt < 0 && ActiveWindow() == to) focusAt = change->at;
      } else if (change->atom == netWmName && leaveAt >= 0) {
        // Stampix is the only writer now: its first write is the one. The
        // titles are checked once the round is over (a read here may
        // already see a later write).
        if (change->window == to && stampAt < 0 && focusAt >= 0) stampAt = change->at;
        if (change->window == from && restoreAt < 0) restoreAt = change->at;
      }
    }
    if (!IsStampOf(Title(to), own[to])) stampAt = -1;
    if (fromStamped && Title(from) != own[from]) restoreAt = -1;
    if (focusAt < 0 || stampAt < 0 || restoreAt < 0) {
      ++focusMissed;
      std::fprintf(stderr, "focus round %d: %s%s%s within 3 s\n", i, focusAt < 0 ? "no focus " : "",
                   stampAt < 0 ? "no stamp " : "", restoreAt < 0 ? "no restore" : "");
      std::fprintf(stderr, "  now: to '%s', from '%s', active %s\n", Title(to).c_str(),
                   Title(from).c_str(), ActiveWindow() == to ? "to" : "other");
    } else if (i > 0) {  // the first round may find Stampix not yet tracking
      if (stampAt - focusAt > 0.05) {
        std::fprintf(stderr, "focus round %d: stamp after %.1f ms\n", i, (stampAt - focusAt) * 1e3);
      }
      focusStamp.Add(stampAt - focusAt);
      if (fromStamped) focusRestore.Add(restoreAt - leaveAt);
    }
    SleepFor(pause(random));
    Settle(0.01);
  }

  // Renames of the stamped window by its own program.
  const xcb_window_t active = windows[rounds % 2];
  int renameMissed = 0;
  for (int i = 0; i < rounds; ++i) {
    const std::string name = "Renamed " + std::to_string(i);
    own[active] = name;
    SetTitle(active, name);
    // Our own change comes first, then Stampix's stamp.
    double renameAt = -1, stampAt = -1;
    const double deadline = Monotonic() + 3.0;
    while (stampAt < 0) {
      const std::optional<Change> change = NextChange(deadline);
      if (!change) break;
      if (change->window != active || change->atom != netWmName) continue;
      (renameAt < 0 ? renameAt : stampAt) = change->at;
    }
    if (stampAt < 0 || !IsStampOf(Title(active), name)) {
      ++renameMissed;
    } else {
      renameStamp.Add(stampAt - renameAt);
    }
    SleepFor(pause(random));
    Settle(0.01);
  }

  // The seconds digit: when each new second reaches the title.
  {
    std::string last = Title(active);
    const double end = Monotonic() + lagSeconds;
    while (const std::optional<Change> change = NextChange(end)) {
      if (change->window != active || change->atom != netWmName) continue;
      const std::string title = Title(active);
      std::smatch m;
      if (title == last || !std::regex_match(title, m, kStamped)) continue;
      last = title;
      tm shown{};
      localtime_r(&change->wall.tv_sec, &shown);
      shown.tm_hour = std::stoi(m[2]);
      shown.tm_min = std::stoi(m[3]);
      shown.tm_sec = std::stoi(m[4]);
      const time_t second = mktime(&shown);
      secondsLag.Add(static_cast<double>(change->wall.tv_sec - second) +
                     change->wall.tv_nsec / 1e9);
    }
  }

  // Renames sent from 3 ms before to 3 ms after a second boundary, where
  // the stamp of the new second is written: each must survive.
  int lost = 0;
  for (int i = 0; i < sweeps; ++i) {
    const double offset = -0.003 + 0.006 * i / std::max(1, sweeps - 1);
    timespec now = Realtime();
    const double boundary = static_cast<double>(now.tv_sec + 1);
    const double at = boundary + offset;
    const timespec when{static_cast<time_t>(std::floor(at)),
                        static_cast<long>((at - std::floor(at)) * 1e9)};
    clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &when, nullptr);
    const std::string name = "Sweep " + std::to_string(i);
    own[active] = name;
    SetTitle(active, name);
    Settle(0.4);
    const std::string title = Title(active);
    if (title != name && !IsStampOf(title, name)) {
      ++lost;
      std::fprintf(stderr, "lost: '%s' sent %+.2f ms from the second; the window shows '%s'\n",
                   name.c_str(), offset * 1000, title.c_str());
    }
    Settle(0.2);
  }

  focusStamp.Print("focus moves -> stamp on new window");
  focusRestore.Print("focus moves -> old window restored");
  renameStamp.Print("rename -> stamp follows");
  secondsLag.Print("seconds digit after the true second");
  std::printf("%-34s %d of %d (sent -3..+3 ms around a second)\n", "renames lost in the sweep",
              lost, sweeps);
  if (focusMissed + renameMissed > 0) {
    std::printf("missed within 3 s: %d focus moves, %d renames\n", focusMissed, renameMissed);
  }
  xcb_disconnect(connection);
  return 0;
}
