#include "platform/qt/x11_title_overlay.h"

#include <gtest/gtest.h>
#include <xcb/shape.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/xcb/xcb_reply.h"
#include "tests/platform/xcb/other_client.h"
#include "tests/platform/xcb/xvfb_server.h"

namespace stampix {
namespace {

using testing::OtherClient;
using testing::XvfbServer;

// Qt's fonts need an application object; its offscreen platform needs no
// display.
QGuiApplication& Application() {
  static int argc = 1;
  static char name[] = "x11_title_overlay_test";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
  return app;
}

// GTK's shadow margins of a window that draws its own title bar.
constexpr std::uint32_t kMargins[] = {10, 12, 6, 20};
constexpr std::uint32_t kBarPixel = 0xEBEBEB;
constexpr std::uint32_t kButtonPixel = 0x3C3C3C;

class X11TitleOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    ASSERT_TRUE(server_.running()) << "Xvfb did not start";
    display_ = X11Display::Open(server_.display().c_str());
    ASSERT_NE(display_, nullptr);
    other_ = std::make_unique<OtherClient>(server_.display());
    ASSERT_TRUE(other_->connected());
    connection_ = display_->connection();
    client_ = other_->CreateWindow();
    // A flat bar, as a header bar is: the server paints it on every expose.
    PaintFlat(client_, kBarPixel);
    Configure(0, 0, 800, 400);
    // What the window text selects on the window in front.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, client_, XCB_CW_EVENT_MASK, &mask);
    Sync();
    overlay_ = std::make_unique<X11TitleOverlay>(*display_, QFont());
  }

  void Sync() {
    XcbPtr<xcb_get_input_focus_reply_t> reply{
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)};
  }
  void Configure(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t values[] = {x, y, width, height};
    xcb_configure_window(connection_, client_,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    Sync();
  }
  void PaintFlat(xcb_window_t window, std::uint32_t pixel) {
    xcb_change_window_attributes(connection_, window, XCB_CW_BACK_PIXEL, &pixel);
    xcb_clear_area(connection_, 0, window, 0, 0, 0, 0);
    Sync();
  }
  // A button the program draws in its bar: a window of its own colour,
  // mapped inside the client.
  xcb_window_t BarButton(std::int16_t x, std::int16_t y, std::uint16_t width,
                         std::uint16_t height) {
    const xcb_window_t button = xcb_generate_id(connection_);
    const std::uint32_t pixel = kButtonPixel;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, button, client_, x, y, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                      &pixel);
    xcb_map_window(connection_, button);
    Sync();
    return button;
  }
  // A bar found full is taken as full from the read after, half a second
  // on: it may not have been drawn yet.
  void PumpPastAFullBarsFirstRead() {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    Pump();
  }
  void SetCardinals(xcb_atom_t name, xcb_atom_t type, const std::vector<std::uint32_t>& values) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, client_, name, type, 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
    Sync();
  }
  void SetRootCardinals(std::string_view name, const std::vector<std::uint32_t>& values) {
    XcbPtr<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr)};
    ASSERT_TRUE(atom);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, display_->root(), atom->atom,
                        XCB_ATOM_CARDINAL, 32, static_cast<std::uint32_t>(values.size()),
                        values.data());
    Sync();
  }
  void DrawsOwnTitleBar() {
    SetCardinals(display_->atoms().gtkFrameExtents, XCB_ATOM_CARDINAL,
                 {std::begin(kMargins), std::end(kMargins)});
  }
  // What the event loop does: every event to the overlay, then an update.
  void Pump() {
    Sync();
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
      overlay_->Observe(*event);
    }
    overlay_->Update();
    Sync();
  }

  // The label shown over the window (a button in its bar), then another
  // window in front over the whole bar, with text along it but in
  // [gapBegin, gapEnd); then the window back in front with its bar painted
  // by no one, as by a program that has not drawn yet. Where the label
  // stood.
  Rect ShowThenCoverAndBringBack(std::int16_t gapBegin, std::int16_t gapEnd) {
    DrawsOwnTitleBar();
    BarButton(560, 12, 80, 34);
    overlay_->Follow(client_, u"21:05:07", false);
    Sync();
    const Rect stood = GeometryOf(ShownLabel());
    overlay_->Follow(0, u"21:05:07", false);
    const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
    xcb_change_window_attributes(connection_, client_, XCB_CW_BACK_PIXMAP, &none);
    const xcb_window_t cover = other_->CreateWindow();
    const std::uint32_t strip[] = {0, 0, 800, 60};
    xcb_configure_window(connection_, cover,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         strip);
    PaintFlat(cover, kBarPixel);
    for (std::int16_t x = 20; x < 780; x += 50) {
      if (x + 20 > gapBegin && x < gapEnd) continue;
      const xcb_window_t glyph = xcb_generate_id(connection_);
      const std::uint32_t pixel = kButtonPixel;
      xcb_create_window(connection_, XCB_COPY_FROM_PARENT, glyph, cover, x, 12, 20, 34, 0,
                        XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                        &pixel);
      xcb_map_window(connection_, glyph);
    }
    Sync();
    // Long enough for the strip to be read again when the window comes back.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const std::uint32_t raise = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection_, client_, XCB_CONFIG_WINDOW_STACK_MODE, &raise);
    Sync();
    overlay_->Follow(client_, u"21:05:08", false);
    Sync();
    return stood;
  }

  // The top-level windows that are override-redirect, bottom first.
  std::vector<xcb_window_t> OverrideRedirectWindows() {
    std::vector<xcb_window_t> found;
    for (const xcb_window_t window : TopLevels()) {
      XcbPtr<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
          connection_, xcb_get_window_attributes(connection_, window), nullptr)};
      if (attributes && attributes->override_redirect) found.push_back(window);
    }
    return found;
  }
  std::vector<xcb_window_t> TopLevels() {
    XcbPtr<xcb_query_tree_reply_t> tree{
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, display_->root()), nullptr)};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
  }
  bool Viewable(xcb_window_t window) {
    XcbPtr<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr)};
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  }
  // The label's window while it is shown, none otherwise.
  xcb_window_t ShownLabel() {
    const std::vector<xcb_window_t> labels = OverrideRedirectWindows();
    return labels.size() == 1 && Viewable(labels[0]) ? labels[0] : xcb_window_t{XCB_WINDOW_NONE};
  }
  Rect GeometryOf(xcb_window_t window) {
    XcbPtr<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr)};
    return {geometry->x, geometry->y, geometry->width, geometry->height};
  }

  XvfbServer server_;
  std::unique_ptr<X11Display> display_;
  std::unique_ptr<OtherClient> other_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t client_ = XCB_WINDOW_NONE;
  std::unique_ptr<X11TitleOverlay> overlay_;
};

TEST_F(X11TitleOverlayTest, ClickThroughLabelRightAboveTheWindowInItsTopStrip) {
  DrawsOwnTitleBar();
  // Another program's window above it stays above the label.
  const xcb_window_t above = other_->CreateWindow();
  overlay_->Follow(client_, u"21:05:07", false);
  Sync();
  const xcb_window_t label = ShownLabel();
  ASSERT_NE(label, XCB_WINDOW_NONE);
  EXPECT_TRUE(overlay_->shown());

  // No part of it takes input: every click goes to the window under it.
  XcbPtr<xcb_shape_get_rectangles_reply_t> input{xcb_shape_get_rectangles_reply(
      connection_, xcb_shape_get_rectangles(connection_, label, XCB_SHAPE_SK_INPUT), nullptr)};
  ASSERT_TRUE(input);
  EXPECT_EQ(xcb_shape_get_rectangles_rectangles_length(input.get()), 0);

  // Inside the shown area (less the margins), in the 46 px strip, left of
  // three 46 px buttons.
  const Rect placed = GeometryOf(label);
  EXPECT_GE(placed.x, 10);
  EXPECT_EQ(placed.x + placed.width, 800 - 12 - 3 * 46);
  EXPECT_GE(placed.y, 6);
  EXPECT_LE(placed.y + placed.height, 6 + 46);
  EXPECT_GE(placed.height, 10);
  EXPECT_GT(placed.width, placed.height);

  // Right above the window in the stacking order.
  const std::vector<xcb_window_t> stack = TopLevels();
  const auto at = std::find(stack.begin(), stack.end(), client_);
  ASSERT_NE(at, stack.end());
  ASSERT_GE(stack.end() - at, 3);
  EXPECT_EQ(*(at + 1), label);
  EXPECT_EQ(*(at + 2), above);
}

TEST_F(X11TitleOverlayTest, GoesWhereTheBarIsEmptyNeverOverTheProgramsButtons) {
  DrawsOwnTitleBar();
  // The shown area starts at x 10, y 6; the strip is 46 high, the caption
  // buttons' room ends at 800 - 12 - 3 * 46 = 650. A button packed at the
  // end of the bar, left of it.
  const xcb_window_t button = BarButton(560, 12, 80, 34);
  overlay_->Follow(client_, u"21:05:07", false);
  Sync();
  const xcb_window_t label = ShownLabel();
  ASSERT_NE(label, XCB_WINDOW_NONE);
  Rect placed = GeometryOf(label);
  EXPECT_LE(placed.x + placed.width + 8, 560) << "over the button or right against it";
  EXPECT_GE(placed.x + placed.width, 560 - 8 - 2) << "not right-aligned in the free space";

  // The time a second later, read again over its own pixels: it stays put.
  overlay_->Follow(client_, u"21:05:08", false);
  Configure(0, 0, 801, 400);  // a resize makes it look again
  Pump();
  EXPECT_EQ(GeometryOf(label).x, placed.x);

  // The button gone and the window resized: back against the caption
  // buttons' room.
  xcb_destroy_window(connection_, button);
  Configure(0, 0, 800, 400);
  Pump();
  placed = GeometryOf(label);
  EXPECT_EQ(placed.x + placed.width, 650);

  // Buttons all along the bar, the window at the 640 x 480 screen's top: no
  // room above it, so the label hangs right under the bar, where the
  // content shows nothing.
  for (std::int16_t x = 20; x < 780; x += 50) BarButton(x, 12, 20, 34);
  Configure(0, 0, 600, 400);
  PumpPastAFullBarsFirstRead();
  const xcb_window_t under = ShownLabel();
  ASSERT_NE(under, XCB_WINDOW_NONE);
  placed = GeometryOf(under);
  EXPECT_EQ(placed.y, 6 + 46 + 2);
  EXPECT_EQ(placed.x + placed.width, 600 - 12 - 3 * 46);
  // Read again over its own pixels (no compositor here): it stays.
  overlay_->Follow(client_, u"21:05:09", false);
  Configure(0, 0, 601, 400);
  PumpPastAFullBarsFirstRead();
  EXPECT_NE(ShownLabel(), XCB_WINDOW_NONE);
  // Lines of the program's text there, from right under the bar down: no
  // label rather than one over what a person may need to see.
  for (std::int16_t y = 56; y < 110; y += 6) BarButton(10, y, 580, 2);
  Configure(0, 0, 600, 400);
  PumpPastAFullBarsFirstRead();
  EXPECT_EQ(ShownLabel(), XCB_WINDOW_NONE);
  EXPECT_FALSE(overlay_->shown());

  // Lower on the 640 x 480 screen: a tab with its bottom on the bar's top
  // edge, right-aligned left of the caption buttons' room.
  Configure(20, 200, 600, 200);
  PumpPastAFullBarsFirstRead();
  const xcb_window_t tab = ShownLabel();
  ASSERT_NE(tab, XCB_WINDOW_NONE);
  placed = GeometryOf(tab);
  EXPECT_EQ(placed.y + placed.height, 200 + 6);
  EXPECT_EQ(placed.x + placed.width, 20 + 600 - 12 - 3 * 46);

  // A top panel whose work area begins below the tab's top: no label.
  SetRootCardinals("_NET_WORKAREA", {0, static_cast<std::uint32_t>(placed.y + 1), 640, 400});
  Configure(20, 200, 601, 200);
  PumpPastAFullBarsFirstRead();
  EXPECT_EQ(ShownLabel(), XCB_WINDOW_NONE);
  // The current desktop's work area counts, not the first one's.
  SetRootCardinals("_NET_WORKAREA",
                   {0, static_cast<std::uint32_t>(placed.y + 1), 640, 400, 0, 0, 640, 480});
  SetRootCardinals("_NET_CURRENT_DESKTOP", {1});
  Configure(20, 200, 600, 200);
  PumpPastAFullBarsFirstRead();
  EXPECT_NE(ShownLabel(), XCB_WINDOW_NONE);
}

TEST_F(X11TitleOverlayTest, BackInFrontShowsAtOnceWhereItStoodWhileTheBarIsNotDrawnYet) {
  const Rect stood = ShowThenCoverAndBringBack(100, 320);  // room elsewhere
  const xcb_window_t label = ShownLabel();
  ASSERT_NE(label, XCB_WINDOW_NONE);
  EXPECT_EQ(GeometryOf(label), stood);
  // The bar drawn: it stays.
  PaintFlat(client_, kBarPixel);
  Pump();
  EXPECT_EQ(ShownLabel(), label);
  EXPECT_EQ(GeometryOf(label), stood);
}

TEST_F(X11TitleOverlayTest, BackInFrontGoesOnceTheBarHasHadTimeToDrawAndShowsNoRoom) {
  const Rect stood = ShowThenCoverAndBringBack(0, 0);  // no room at all
  const xcb_window_t label = ShownLabel();
  ASSERT_NE(label, XCB_WINDOW_NONE);
  EXPECT_EQ(GeometryOf(label), stood);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  Pump();
  EXPECT_EQ(ShownLabel(), XCB_WINDOW_NONE);
  // The bar drawn: the label back where it stood.
  PaintFlat(client_, kBarPixel);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  Pump();
  EXPECT_EQ(ShownLabel(), label);
  EXPECT_EQ(GeometryOf(label), stood);
}

TEST_F(X11TitleOverlayTest, NoLabelWhereTheWindowManagerDrawsTheTitle) {
  SetCardinals(display_->atoms().netFrameExtents, XCB_ATOM_CARDINAL, {1, 1, 28, 1});
  overlay_->Follow(client_, u"21:05:07", true);
  Sync();
  EXPECT_EQ(ShownLabel(), XCB_WINDOW_NONE);
  EXPECT_FALSE(overlay_->shown());
  // A window manager that frames it without a title (borderless, hidden
  // titles) leaves no title bar to put a label on.
  SetCardinals(display_->atoms().netFrameExtents, XCB_ATOM_CARDINAL, {0, 0, 0, 0});
  Pump();
  EXPECT_EQ(ShownLabel(), XCB_WINDOW_NONE);
  // The window asking for no decorations, to draw its own, brings it.
  SetCardinals(display_->atoms().motifWmHints, display_->atoms().motifWmHints, {2, 0, 0, 0, 0});
  Pump();
  EXPECT_NE(ShownLabel(), XCB_WINDOW_NONE);
}

TEST_F(X11TitleOverlayTest, FollowsMovesAndHidesWhileFullScreenOrUnmapped) {
  DrawsOwnTitleBar();
  overlay_->Follow(client_, u"21:05:07", false);
  Sync();
  const xcb_window_t label = ShownLabel();
  ASSERT_NE(label, XCB_WINDOW_NONE);
  const Rect before = GeometryOf(label);

  Configure(100, 50, 900, 400);
  Pump();
  const Rect after = GeometryOf(label);
  EXPECT_EQ(after.x, before.x + 100 + 100);  // moved, and 100 px wider
  EXPECT_EQ(after.y, before.y + 50);

  SetCardinals(display_->atoms().netWmState, XCB_ATOM_ATOM,
               {display_->atoms().netWmStateFullscreen});
  Pump();
  EXPECT_EQ(ShownLabel(), XCB_WINDOW_NONE);
  SetCardinals(display_->atoms().netWmState, XCB_ATOM_ATOM, {});
  Pump();
  EXPECT_EQ(ShownLabel(), label);

  xcb_unmap_window(connection_, client_);
  Pump();
  EXPECT_EQ(ShownLabel(), XCB_WINDOW_NONE);
  xcb_map_window(connection_, client_);
  Pump();
  EXPECT_EQ(ShownLabel(), label);
}

TEST_F(X11TitleOverlayTest, GoesWithNoTextNoWindowAndTheOverlay) {
  DrawsOwnTitleBar();
  overlay_->Follow(client_, u"21:05:07", false);
  Sync();
  ASSERT_NE(ShownLabel(), XCB_WINDOW_NONE);
  overlay_->Follow(client_, u"", false);  // a template that adds nothing
  Sync();
  EXPECT_EQ(ShownLabel(), XCB_WINDOW_NONE);
  overlay_->Follow(client_, u"21:05:08", false);
  Sync();
  ASSERT_NE(ShownLabel(), XCB_WINDOW_NONE);
  overlay_->Follow(0, u"21:05:08", false);  // stamping off, or no window in front
  Sync();
  EXPECT_EQ(ShownLabel(), XCB_WINDOW_NONE);
  overlay_->Follow(client_, u"21:05:08", false);
  Sync();
  ASSERT_NE(ShownLabel(), XCB_WINDOW_NONE);
  overlay_.reset();
  Sync();
  EXPECT_TRUE(OverrideRedirectWindows().empty());
}

TEST_F(X11TitleOverlayTest, StaysBelowAPopupMappedAfterIt) {
  DrawsOwnTitleBar();
  overlay_->Follow(client_, u"21:05:07", false);
  Sync();
  const xcb_window_t label = ShownLabel();
  ASSERT_NE(label, XCB_WINDOW_NONE);
  // A tooltip or a menu that takes no keyboard, over the title bar.
  const xcb_window_t popup = other_->CreateWindow();
  for (const char16_t* text : {u"21:05:08", u"21:05:09"}) {
    overlay_->Follow(client_, text, false);
    Pump();
    const std::vector<xcb_window_t> stack = TopLevels();
    const auto at = std::find(stack.begin(), stack.end(), client_);
    ASSERT_GE(stack.end() - at, 3);
    EXPECT_EQ(*(at + 1), label);
    EXPECT_EQ(*(at + 2), popup) << "the label rose above a later popup";
  }
}

TEST_F(X11TitleOverlayTest, BackRightAboveTheWindowWhenItIsRaisedOverAnother) {
  DrawsOwnTitleBar();
  overlay_->Follow(client_, u"21:05:07", false);
  Sync();
  const xcb_window_t label = ShownLabel();
  ASSERT_NE(label, XCB_WINDOW_NONE);
  // Another window comes over both, then the window is raised over it.
  const xcb_window_t other = other_->CreateWindow();
  const std::uint32_t raise = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(connection_, client_, XCB_CONFIG_WINDOW_STACK_MODE, &raise);
  Sync();
  overlay_->Follow(client_, u"21:05:07", false);
  Pump();
  const std::vector<xcb_window_t> stack = TopLevels();
  const auto at = std::find(stack.begin(), stack.end(), other);
  ASSERT_GE(stack.end() - at, 3);
  EXPECT_EQ(*(at + 1), client_);
  EXPECT_EQ(*(at + 2), label) << "the label stayed under the window raised over it";
}

TEST_F(X11TitleOverlayTest, UnderAWindowPutRightAboveTheWindow) {
  DrawsOwnTitleBar();
  overlay_->Follow(client_, u"21:05:07", false);
  Sync();
  const xcb_window_t label = ShownLabel();
  ASSERT_NE(label, XCB_WINDOW_NONE);
  // A dialog stacked on its parent, between the window and the label.
  const xcb_window_t dialog = other_->CreateWindow();
  const std::uint32_t onTheWindow[] = {client_, XCB_STACK_MODE_ABOVE};
  xcb_configure_window(connection_, dialog,
                       XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, onTheWindow);
  Pump();
  const std::vector<xcb_window_t> stack = TopLevels();
  const auto at = std::find(stack.begin(), stack.end(), client_);
  ASSERT_GE(stack.end() - at, 3);
  EXPECT_EQ(*(at + 1), label);
  EXPECT_EQ(*(at + 2), dialog) << "the label over a window stacked on the window";
}

// The requests this connection has sent since the last call.
class RequestCounter {
 public:
  explicit RequestCounter(xcb_connection_t* connection) : connection_(connection) { Take(); }
  unsigned Take() {
    // A request of no consequence, to learn the connection's sequence.
    const xcb_void_cookie_t cookie = xcb_no_operation(connection_);
    const unsigned since = cookie.sequence - last_ - 1;
    last_ = cookie.sequence;
    return since;
  }

 private:
  xcb_connection_t* connection_;
  unsigned last_ = 0;
};

TEST_F(X11TitleOverlayTest, SendsNothingOnATickThatChangesNothing) {
  DrawsOwnTitleBar();
  overlay_->Follow(client_, u"21:05:07", false);
  Pump();
  ASSERT_NE(ShownLabel(), XCB_WINDOW_NONE);
  RequestCounter requests(connection_);
  for (int tick = 0; tick < 4; ++tick) {
    overlay_->Follow(client_, u"21:05:07", false);
    overlay_->Update();
  }
  EXPECT_EQ(requests.Take(), 0U) << "requests sent while nothing changed";
  // A new second: the label's pixels, nothing about its place or stacking.
  overlay_->Follow(client_, u"21:05:08", false);
  EXPECT_GT(requests.Take(), 0U);
  overlay_->Follow(client_, u"21:05:08", false);
  EXPECT_EQ(requests.Take(), 0U);
}

// A compositing manager: it owns the screen's _NET_WM_CM_S selection while
// it runs.
class CompositorSelectionOwner {
 public:
  explicit CompositorSelectionOwner(const std::string& display)
      : connection_(xcb_connect(display.c_str(), nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const xcb_window_t owner = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    constexpr std::string_view kName = "_NET_WM_CM_S0";
    XcbPtr<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, kName.size(), kName.data()), nullptr)};
    selection_ = atom->atom;
    xcb_set_selection_owner(connection_, owner, selection_, XCB_CURRENT_TIME);
    Sync();
  }
  // Given up before the connection goes, so that it is gone for whoever
  // asks next.
  ~CompositorSelectionOwner() {
    xcb_set_selection_owner(connection_, XCB_WINDOW_NONE, selection_, XCB_CURRENT_TIME);
    Sync();
    xcb_disconnect(connection_);
  }
  CompositorSelectionOwner(const CompositorSelectionOwner&) = delete;
  CompositorSelectionOwner& operator=(const CompositorSelectionOwner&) = delete;

 private:
  void Sync() {
    XcbPtr<xcb_get_input_focus_reply_t> reply{
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)};
  }
  xcb_connection_t* connection_;
  xcb_atom_t selection_ = XCB_ATOM_NONE;
};

TEST_F(X11TitleOverlayTest, TranslucentAndRoundedOnlyWhileACompositorRuns) {
  DrawsOwnTitleBar();
  const auto depthOf = [&](xcb_window_t window) {
    XcbPtr<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr)};
    return geometry ? int{geometry->depth} : 0;
  };
  // Its pixels as B, G, R, A (premultiplied) bytes.
  const auto pixelAt = [&](xcb_window_t window, std::int16_t x, std::int16_t y) {
    XcbPtr<xcb_get_image_reply_t> image{xcb_get_image_reply(
        connection_, xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, 1, 1, ~0U),
        nullptr)};
    const std::uint8_t* bytes = image ? xcb_get_image_data(image.get()) : nullptr;
    return bytes ? std::vector<std::uint8_t>(bytes, bytes + 4) : std::vector<std::uint8_t>{};
  };
  {
    CompositorSelectionOwner compositor(server_.display());
    overlay_->Follow(client_, u"21:05:07", false);
    Sync();
    const xcb_window_t label = ShownLabel();
    ASSERT_NE(label, XCB_WINDOW_NONE);
    EXPECT_EQ(depthOf(label), 32);
    const Rect placed = GeometryOf(label);
    // A rounded corner lets the title bar through; inside the edge, the
    // dark backing lets a little through.
    EXPECT_EQ(pixelAt(label, 0, 0).at(3), 0);
    const std::vector<std::uint8_t> inside =
        pixelAt(label, 3, static_cast<std::int16_t>(placed.height / 2));
    EXPECT_GE(inside.at(3), 200);
    EXPECT_LT(inside.at(3), 255);
    EXPECT_LE(inside.at(2), 0x30);
    overlay_->Follow(0, u"", false);
  }
  // The compositor gone: the next window in front gets a label of the
  // screen's own depth, which has no alpha to blend.
  overlay_->Follow(client_, u"21:05:07", false);
  Sync();
  const xcb_window_t label = ShownLabel();
  ASSERT_NE(label, XCB_WINDOW_NONE);
  EXPECT_EQ(depthOf(label), 24);
}

// A popup menu of another program: it takes the keyboard while it shows,
// as GTK's and Qt's menus and the desktops' switchers do.
class KeyboardGrabbingMenu {
 public:
  explicit KeyboardGrabbingMenu(const std::string& display)
      : connection_(xcb_connect(display.c_str(), nullptr)) {}
  ~KeyboardGrabbingMenu() { xcb_disconnect(connection_); }
  KeyboardGrabbingMenu(const KeyboardGrabbingMenu&) = delete;
  KeyboardGrabbingMenu& operator=(const KeyboardGrabbingMenu&) = delete;

  bool Open() {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    menu_ = xcb_generate_id(connection_);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, menu_, screen->root, 300, 60, 120, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    xcb_map_window(connection_, menu_);
    XcbPtr<xcb_grab_keyboard_reply_t> grab{
        xcb_grab_keyboard_reply(connection_,
                                xcb_grab_keyboard(connection_, 1, menu_, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr)};
    return grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
  }
  void Close() {
    xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
    xcb_destroy_window(connection_, menu_);
    XcbPtr<xcb_get_input_focus_reply_t> sync{
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)};
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t menu_ = XCB_WINDOW_NONE;
};

// Framed as a window manager frames it, or a top-level of its own.
class X11TitleOverlayGrabTest : public X11TitleOverlayTest,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(X11TitleOverlayGrabTest, HidesWhileAMenuHoldsTheKeyboard) {
  const bool framed = GetParam();
  if (framed) {
    const xcb_window_t frame = other_->CreateWindow();
    xcb_reparent_window(connection_, client_, frame, 0, 30);
    xcb_map_window(connection_, client_);
    Sync();
  }
  DrawsOwnTitleBar();
  other_->Focus(client_);
  other_->Sync();
  overlay_->Follow(client_, u"21:05:07", true);
  Pump();
  const xcb_window_t label = ShownLabel();
  ASSERT_NE(label, XCB_WINDOW_NONE);

  KeyboardGrabbingMenu menu(server_.display());
  ASSERT_TRUE(menu.Open());
  Pump();
  // (The menu is an override-redirect window too.)
  EXPECT_FALSE(Viewable(label)) << "a label over a window whose menu is open";
  // The ticks that follow keep it hidden while the menu is open.
  overlay_->Follow(client_, u"21:05:08", true);
  Pump();
  EXPECT_FALSE(Viewable(label));
  menu.Close();
  Pump();
  EXPECT_EQ(ShownLabel(), label);

  // What the window text selects on the client stays selected, with or
  // without the label's own focus watch.
  const auto selected = [&] {
    XcbPtr<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, client_), nullptr)};
    return attributes ? attributes->your_event_mask : 0U;
  };
  EXPECT_NE(selected() & XCB_EVENT_MASK_PROPERTY_CHANGE, 0U);
  overlay_->Follow(0, u"", true);
  Sync();
  EXPECT_NE(selected() & XCB_EVENT_MASK_PROPERTY_CHANGE, 0U);
  EXPECT_EQ(selected() & XCB_EVENT_MASK_FOCUS_CHANGE, 0U);
}

INSTANTIATE_TEST_SUITE_P(Frames, X11TitleOverlayGrabTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "framed" : "unframed";
                         });

}  // namespace
}  // namespace stampix
