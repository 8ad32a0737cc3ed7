#include "platform/x11/x11_window_text.h"
#include "platform/x11/xcb_reply.h"

namespace stampix {

namespace {

constexpr int kMaxTreeDepth = 64;
// A frame holds its client a level or two down; the bound only stops a
// hostile tree from costing much.
constexpr std::size_t kMaxSearchedWindows = 256;

}  // namespace

void X11WindowText::RefreshWindowManager() {
  wmKnown_ = true;
  wmCheckWindow_ = XCB_WINDOW_NONE;
  ++roundTrips_;
  XcbPtr<xcb_get_property_reply_t> rootReply{
      xcb_get_property_reply(connection_,
                             xcb_get_property(connection_, 0, display_.root(),
                                              atoms_.netSupportingWmCheck, XCB_ATOM_WINDOW, 0, 1),
                             nullptr)};
  if (!rootReply || rootReply->type != XCB_ATOM_WINDOW ||
      xcb_get_property_value_length(rootReply.get()) < 4) {
    return;
  }
  const xcb_window_t check =
      *static_cast<const xcb_window_t*>(xcb_get_property_value(rootReply.get()));
  if (check == XCB_WINDOW_NONE) {
    return;
  }
  // The property outlives a window manager that died; only its check
  // window tells whether one still runs. Watch that window for its end.
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection_, check, XCB_CW_EVENT_MASK, &mask);
  ++roundTrips_;
  xcb_generic_error_t* rawError = nullptr;
  XcbPtr<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, check), &rawError)};
  XcbPtr<xcb_generic_error_t> error{rawError};
  if (attributes) {
    wmCheckWindow_ = check;
  }
  activeKnown_ = false;
}

void X11WindowText::RefreshActiveWindow() {
  activeKnown_ = true;
  active_ = 0;
  ++roundTrips_;
  XcbPtr<xcb_get_property_reply_t> reply{
      xcb_get_property_reply(connection_,
                             xcb_get_property(connection_, 0, display_.root(),
                                              atoms_.netActiveWindow, XCB_ATOM_WINDOW, 0, 1),
                             nullptr)};
  if (reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply.get()) >= 4) {
    // Any client may write the root's property: what it names is checked
    // like the focus.
    active_ = ClientOf(*static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get())));
  }
}

WindowHandle X11WindowText::FocusedClient() {
  ++roundTrips_;
  XcbPtr<xcb_get_input_focus_reply_t> focus{
      xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)};
  // None (0) and PointerRoot (1) name no window.
  if (!focus || focus->focus <= XCB_INPUT_FOCUS_POINTER_ROOT) {
    return 0;
  }
  if (focus->focus != lastFocus_) {
    lastFocusClient_ = ClientOf(focus->focus);
    lastFocus_ = lastFocusClient_ != 0 ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
  }
  return lastFocusClient_;
}

bool X11WindowText::HasWmState(const std::vector<xcb_window_t>& windows, xcb_window_t& found) {
  std::vector<xcb_get_property_cookie_t> cookies;
  cookies.reserve(windows.size());
  for (const xcb_window_t w : windows) {
    cookies.push_back(
        xcb_get_property(connection_, 0, w, atoms_.wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0));
  }
  ++roundTrips_;
  bool any = false;
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    xcb_generic_error_t* rawError = nullptr;
    XcbPtr<xcb_get_property_reply_t> reply{
        xcb_get_property_reply(connection_, cookies[i], &rawError)};
    XcbPtr<xcb_generic_error_t> error{rawError};
    if (!any && reply && reply->type != XCB_ATOM_NONE) {
      found = windows[i];
      any = true;
    }
  }
  return any;
}

WindowHandle X11WindowText::ClientOf(xcb_window_t window) {
  if (window == XCB_WINDOW_NONE || window == display_.root() || window == wmCheckWindow_) {
    return 0;
  }
  WindowHandle client = 0;
  const xcb_window_t topLevel = ClimbToClient(window, client);
  if (client != 0 || topLevel == XCB_WINDOW_NONE) {
    return client;
  }
  // A window manager without EWMH focuses its frame: the client is below.
  client = SearchBelow(topLevel);
  // No window manager marks its clients: the top-level is the window.
  return client != 0 ? client : topLevel;
}

xcb_window_t X11WindowText::ClimbToClient(xcb_window_t window, WindowHandle& client) {
  // Each step asks for the parent and WM_STATE in one round trip.
  xcb_window_t current = window;
  for (int depth = 0; depth < kMaxTreeDepth; ++depth) {
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(connection_, current);
    xcb_window_t marked = XCB_WINDOW_NONE;
    const bool hasState = HasWmState({current}, marked);
    XcbPtr<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(connection_, treeCookie, nullptr)};
    // Gone, or a root (of any screen: the focus may be on another one).
    if (!tree || tree->root == current || tree->parent == XCB_WINDOW_NONE ||
        current == wmCheckWindow_) {
      return XCB_WINDOW_NONE;
    }
    if (hasState) {
      client = current;
      return current;
    }
    if (tree->parent == tree->root) {
      return current;
    }
    current = tree->parent;
  }
  return XCB_WINDOW_NONE;
}

WindowHandle X11WindowText::SearchBelow(xcb_window_t topLevel) {
  std::vector<xcb_window_t> level{topLevel};
  std::size_t searched = 0;
  while (!level.empty() && searched < kMaxSearchedWindows) {
    std::vector<xcb_query_tree_cookie_t> cookies;
    cookies.reserve(level.size());
    for (const xcb_window_t w : level) {
      cookies.push_back(xcb_query_tree(connection_, w));
    }
    ++roundTrips_;
    std::vector<xcb_window_t> children;
    for (const xcb_query_tree_cookie_t cookie : cookies) {
      XcbPtr<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(connection_, cookie, nullptr)};
      if (!tree) {
        continue;
      }
      const xcb_window_t* ids = xcb_query_tree_children(tree.get());
      const int count = xcb_query_tree_children_length(tree.get());
      for (int i = 0; i < count && searched + children.size() < kMaxSearchedWindows; ++i) {
        children.push_back(ids[i]);
      }
    }
    searched += children.size();
    xcb_window_t client = XCB_WINDOW_NONE;
    if (!children.empty() && HasWmState(children, client)) {
      return client;
    }
    level = std::move(children);
  }
  return 0;
}

WindowHandle X11WindowText::GetForegroundWindow() {
  justWritten_.reset();
  DrainEvents(!socketWatched_);
  // What came in so far is this tick's to act on.
  trackerEvent_ = false;
  if (display_.Broken()) {
    return 0;
  }
  if (!wmKnown_) {
    RefreshWindowManager();
  }
  WindowHandle foreground = 0;
  if (wmCheckWindow_ != XCB_WINDOW_NONE) {
    if (!activeKnown_) {
      RefreshActiveWindow();
    }
    foreground = active_;
  } else {
    foreground = FocusedClient();
  }
  // The server hands the ids of destroyed windows out again: a foreground
  // window that we saw destroyed is a new one, to be looked at afresh.
  if (const auto it = windows_.find(foreground); it != windows_.end() && !it->second.exists) {
    windows_.erase(it);
  }
  lastForeground_ = foreground;
  ReleaseBackgroundWindows(foreground);
  return foreground;
}

}  // namespace stampix
