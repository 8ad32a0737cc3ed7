// How soon the time label shows over a window that comes to the front,
// seen from outside: an X client of its own brings TARGET and OTHER to the
// front in turn (a _NET_ACTIVE_WINDOW message from a pager, as a task list
// sends it) and timestamps, from the root's SubstructureNotify, when the
// label (WM_CLASS "stampix-overlay") is mapped or moved over TARGET. Needs a
// running Stampix on DISPLAY with a window manager (run_label_latency.sh
// sets it up). Prints p50/p95/p99/max from the request and from the window
// manager's change of _NET_ACTIVE_WINDOW, and how long the label still
// moved (or whether it went again) in the 400 ms after it first showed.
// Usage: x11_label_latency_bench TARGET OTHER [ROUNDS]   (window ids)
#include <poll.h>
#include <time.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pager_client.h"

namespace {

using namespace pager_client;

constexpr std::string_view kLabelClass = "stampix-overlay";

bool IsLabel(xcb_window_t window) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr);
  bool label = false;
  if (reply != nullptr) {
    // The instance name comes first, NUL-terminated.
    const std::string_view value(static_cast<const char*>(xcb_get_property_value(reply)),
                                 static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    label = value.substr(0, value.find('\0')) == kLabelClass;
  }
  std::free(reply);
  return label;
}

struct Box {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  bool Contains(const Box& inner) const {
    return inner.width > 0 && inner.x >= x && inner.y >= y && inner.x + inner.width <= x + width &&
           inner.y + inner.height <= y + height;
  }
  bool operator==(const Box&) const = default;
};

std::optional<Box> RootBox(xcb_window_t window) {
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
  xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr);
  std::optional<Box> box;
  if (geometry != nullptr && origin != nullptr) {
    box = Box{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
  }
  std::free(geometry);
  std::free(origin);
  return box;
}

// What is known of the label from the root's events.
struct Label {
  xcb_window_t window = XCB_WINDOW_NONE;
  std::set<xcb_window_t> others;  // root children that are not the label
  bool mapped = false;
  Box box;

  void Find() {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (tree == nullptr) return;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
      if (IsLabel(children[i])) Adopt(children[i]);
    }
    std::free(tree);
  }

  void Adopt(xcb_window_t found) {
    window = found;
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, found), nullptr);
    mapped = attributes != nullptr && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(attributes);
    box = RootBox(found).value_or(Box{});
  }

  bool Is(xcb_window_t candidate) {
    if (candidate == window) return true;
    if (window != XCB_WINDOW_NONE || others.contains(candidate)) return false;
    // The label is made when it first shows: any new child may be it.
    if (IsLabel(candidate)) {
      window = candidate;
      return true;
    }
    others.insert(candidate);
    return false;
  }

  // Whether the event changed the label's place or mapping.
  bool Observe(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7F) {
      case XCB_MAP_NOTIFY: {
        const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
        if (!Is(map.window)) return false;
        mapped = true;
        return true;
      }
      case XCB_UNMAP_NOTIFY: {
        const auto& unmap = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
        if (unmap.window != window) return false;
        mapped = false;
        return true;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        if (!Is(configure.window)) return false;
        const Box moved{configure.x, configure.y, configure.width, configure.height};
        if (moved == box) return false;  // a restack only
        box = moved;
        return true;
      }
      case XCB_DESTROY_NOTIFY: {
        const auto& destroy = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
        others.erase(destroy.window);
        if (destroy.window != window) return false;
        window = XCB_WINDOW_NONE;
        mapped = false;
        return true;
      }
      default:
        return false;
    }
  }
};

Label label;

struct Seen {
  double at = 0;               // monotonic seconds, as read
  bool activeChanged = false;  // _NET_ACTIVE_WINDOW changed
  bool labelChanged = false;   // mapped, unmapped or moved
};

// The next event of interest, nullopt at the deadline.
std::optional<Seen> Next(double deadline) {
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      Seen seen{Monotonic()};
      if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        seen.activeChanged = notify->window == root && notify->atom == netActiveWindow;
      } else {
        seen.labelChanged = label.Observe(*event);
      }
      std::free(event);
      if (seen.activeChanged || seen.labelChanged) return seen;
    }
    const double left = deadline - Monotonic();
    if (left <= 0 || xcb_connection_has_error(connection)) return std::nullopt;
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(std::ceil(left * 1000)));
  }
}

void Drain(double seconds) {
  const double end = Monotonic() + seconds;
  while (Next(end)) {
  }
}

struct Figures {
  std::vector<double> ms;
  void Add(double seconds) { ms.push_back(seconds * 1000); }
  void Print(const char* what) {
    if (ms.empty()) {
      std::printf("%-40s no samples\n", what);
      return;
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
      const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(ms.size())));
      return ms[std::min(ms.size(), std::max<std::size_t>(rank, 1)) - 1];
    };
    std::printf("%-40s n=%3zu  p50 %6.1f  p95 %6.1f  p99 %6.1f  max %6.1f ms\n", what, ms.size(),
                at(0.5), at(0.95), at(0.99), ms.back());
  }
};

// How long the label may still move after it first showed: the strip's
// first read comes after the first show.
constexpr double kSettle = 0.4;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: x11_label_latency_bench TARGET OTHER [ROUNDS]\n", stderr);
    return 2;
  }
  const auto target = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  const auto other = static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0));
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 50;
  if (!Connect()) {
    std::fputs("label_latency_bench: cannot open the display\n", stderr);
    return 1;
  }
  const std::uint32_t rootMask =
      XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootMask);
  xcb_flush(connection);
  label.Find();

  std::mt19937 random(2024);
  std::uniform_real_distribution<double> pause(0.15, 0.4);
  Figures fromRequest, fromActive, requestToActive, settled;
  int missed = 0, moved = 0, offTarget = 0, hidden = 0;
  for (int i = 0; i < rounds + 1; ++i) {
    // From the other window, with no label showing.
    Activate(other);
    const double quietBy = Monotonic() + 3.0;
    while ((label.mapped || ActiveWindow() != other) && Next(quietBy)) {
    }
    if (label.mapped || ActiveWindow() != other) {
      std::fprintf(stderr, "round %d: the other window did not come to the front alone\n", i);
      ++missed;
      continue;
    }
    SleepFor(pause(random));
    Drain(0.005);
    const std::optional<Box> over = RootBox(target);
    if (!over) {
      std::fputs("label_latency_bench: the target is gone\n", stderr);
      return 1;
    }

    const double requested = Monotonic();
    Activate(target);
    double activeAt = -1, shownAt = -1, lastMoveAt = -1;
    bool wrongPlace = false, hiddenAgain = false;
    const double deadline = requested + 3.0;
    while (const std::optional<Seen> seen =
               Next(shownAt < 0 ? deadline : std::min(deadline, shownAt + kSettle))) {
      if (seen->activeChanged && activeAt < 0 && ActiveWindow() == target) activeAt = seen->at;
      if (seen->labelChanged && !label.mapped && shownAt >= 0) hiddenAgain = true;
      if (!seen->labelChanged || !label.mapped) continue;
      if (!over->Contains(label.box)) {
        wrongPlace = true;
        continue;
      }
      if (shownAt < 0) {
        shownAt = seen->at;
      } else {
        lastMoveAt = seen->at;
      }
    }
    if (shownAt < 0 || activeAt < 0) {
      ++missed;
      std::fprintf(stderr, "round %d: %s within 3 s\n", i,
                   activeAt < 0 ? "no _NET_ACTIVE_WINDOW change" : "no label over the target");
      continue;
    }
    if (i == 0) continue;  // the first may make the label's window
    if (wrongPlace) ++offTarget;
    if (hiddenAgain) ++hidden;
    fromRequest.Add(shownAt - requested);
    fromActive.Add(shownAt - activeAt);
    requestToActive.Add(activeAt - requested);
    if (lastMoveAt >= 0) {
      ++moved;
      settled.Add(lastMoveAt - shownAt);
    }
    if (shownAt - requested > 0.05) {
      std::fprintf(stderr, "round %d: label %.1f ms after the request (%.1f after the change)\n", i,
                   (shownAt - requested) * 1e3, (shownAt - activeAt) * 1e3);
    }
  }
  requestToActive.Print("request -> _NET_ACTIVE_WINDOW");
  fromRequest.Print("request -> label over the window");
  fromActive.Print("_NET_ACTIVE_WINDOW -> label over it");
  settled.Print("label first shown -> its last move");
  std::printf("%-40s %d of %zu rounds\n", "label moved after it showed", moved,
              fromRequest.ms.size());
  std::printf("%-40s %d of %zu rounds\n", "label hidden again after it showed", hidden,
              fromRequest.ms.size());
  std::printf("%-40s %d\n", "rounds with the label off the window", offTarget);
  if (missed > 0) std::printf("missed rounds: %d\n", missed);
  xcb_disconnect(connection);
  return missed > rounds / 10 ? 1 : 0;
}
