#include "platform/qt/x11_title_overlay.h"

#include <xcb/shape.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/xcb/title_strip_space.h"
#include "platform/xcb/x11_title_bars.h"
#include "platform/xcb/xcb_reply.h"

namespace stampix {
namespace {

// The window's own background, in the backing's colour: what shows before
// its pixmap is set, and all a screen of a depth other than 24 gets.
constexpr std::uint32_t kBackingPixel = 0x202020;
constexpr char kClass[] = "stampix-overlay\0Stampix";
constexpr std::string_view kName = "Stampix time";
constexpr double kBaseDpi = 96.0;
// Free bar kept either side of the label, at scale 1: a flat button's
// clickable part reaches past the icon it shows.
constexpr double kFreeMargin = 8.0;
// A window just mapped or resized may not have drawn its new bar yet: read
// again soon after, then now and then.
constexpr auto kRescanAfterChange = std::chrono::milliseconds(500);
constexpr auto kRescanWhileShown = std::chrono::seconds(5);
// How long a bar found full may still be a passing state.
constexpr auto kFullBarSettles = std::chrono::seconds(2);
// How long after it came to the front a window may still be drawing the
// parts of its bar another window covered.
constexpr auto kNotDrawnYet = std::chrono::milliseconds(300);

// Xft.dpi from the root's resource database, the screen's own otherwise.
double DesktopScale(xcb_connection_t* connection, const xcb_screen_t& screen) {
  XcbPtr<xcb_get_property_reply_t> reply{
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, screen.root, XCB_ATOM_RESOURCE_MANAGER,
                                              XCB_ATOM_STRING, 0, 16384),
                             nullptr)};
  if (reply && reply->type == XCB_ATOM_STRING) {
    const std::string_view resources(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                     xcb_get_property_value_length(reply.get()));
    constexpr std::string_view kKey = "Xft.dpi:";
    for (std::size_t pos = resources.find(kKey); pos != std::string_view::npos;
         pos = resources.find(kKey, pos + 1)) {
      if (pos != 0 && resources[pos - 1] != '\n') continue;
      const double dpi = std::atof(std::string(resources.substr(pos + kKey.size(), 16)).c_str());
      if (dpi >= 48 && dpi <= 960) return dpi / kBaseDpi;
    }
  }
  if (screen.width_in_millimeters == 0) return 1.0;
  const double dpi = screen.width_in_pixels * 25.4 / screen.width_in_millimeters;
  // Servers that know no size report one for 96 dpi or thereabouts.
  return std::clamp(std::round(dpi / kBaseDpi * 4) / 4, 1.0, 4.0);
}

const xcb_screen_t* ScreenOf(xcb_connection_t* connection, xcb_window_t root) {
  for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
       xcb_screen_next(&it)) {
    if (it.data->root == root) return it.data;
  }
  return nullptr;
}

int ScreenNumberOf(xcb_connection_t* connection, xcb_window_t root) {
  int number = 0;
  for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
       xcb_screen_next(&it), ++number) {
    if (it.data->root == root) return number;
  }
  return 0;
}

// A 32-bit TrueColor visual (one with alpha), none when the screen has none.
xcb_visualid_t ArgbVisual(const xcb_screen_t& screen) {
  for (xcb_depth_iterator_t depth = xcb_screen_allowed_depths_iterator(&screen); depth.rem;
       xcb_depth_next(&depth)) {
    if (depth.data->depth != 32) continue;
    for (xcb_visualtype_iterator_t visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
         xcb_visualtype_next(&visual)) {
      if (visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) return visual.data->visual_id;
    }
  }
  return XCB_NONE;
}

}  // namespace

X11TitleOverlay::X11TitleOverlay(X11Display& display, const QFont& font)
    : display_(display), connection_(display.connection()), atoms_(display.atoms()), font_(font) {
  if (const xcb_screen_t* screen = ScreenOf(connection_, display_.root())) {
    scale_ = DesktopScale(connection_, *screen);
  }
  // A compositor of this screen owns this selection while it runs.
  const std::string compositor =
      "_NET_WM_CM_S" + std::to_string(ScreenNumberOf(connection_, display_.root()));
  XcbPtr<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(
      connection_,
      xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(compositor.size()),
                      compositor.c_str()),
      nullptr)};
  if (atom) compositorSelection_ = atom->atom;
  const auto intern = [this](std::string_view name) {
    XcbPtr<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr)};
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  };
  opaqueRegion_ = intern("_NET_WM_OPAQUE_REGION");
  workArea_ = intern("_NET_WORKAREA");
  currentDesktop_ = intern("_NET_CURRENT_DESKTOP");
  // The size a title bar's text has at this scale, whatever Qt's own
  // scaling of its widgets.
  const double points = font_.pointSizeF() > 0 ? font_.pointSizeF() : 10.0;
  font_.setPixelSize(std::max(8, static_cast<int>(std::lround(points * scale_ * kBaseDpi / 72.0))));
  // Loads the font here, at start: the first load reads the font
  // configuration, which takes a while, and would hold up the first label.
  QImage warm(1, 1, QImage::Format_RGB32);
  QPainter(&warm).setFont(font_);
  labelPainter_.emplace(font_, scale_);
  // And every pair of a time's characters checked for kerning now (a
  // millisecond or two), not one new pair a second for the first minutes.
  const QString timeCharacters = QStringLiteral("0123456789:");
  for (const QChar left : timeCharacters) {
    for (const QChar right : timeCharacters) {
      static_cast<void>(labelPainter_->SizeFor(QString(left) + right));
    }
  }
}

X11TitleOverlay::~X11TitleOverlay() {
  Release();
  DestroyWindow();
  xcb_flush(connection_);
}

void X11TitleOverlay::DestroyWindow() {
  WatchTopLevels(false);
  if (gc_ != XCB_NONE) xcb_free_gc(connection_, gc_);
  if (pixmap_ != XCB_PIXMAP_NONE) xcb_free_pixmap(connection_, pixmap_);
  if (window_ != XCB_WINDOW_NONE) xcb_destroy_window(connection_, window_);
  if (colormap_ != XCB_NONE) xcb_free_colormap(connection_, colormap_);
  gc_ = XCB_NONE;
  pixmap_ = XCB_PIXMAP_NONE;
  window_ = XCB_WINDOW_NONE;
  colormap_ = XCB_NONE;
  pixmapWidth_ = pixmapHeight_ = 0;
  mapped_ = false;
  placed_.reset();
  drawnText_.clear();
}

bool X11TitleOverlay::CompositorRuns() {
  if (compositorSelection_ == XCB_ATOM_NONE) return false;
  XcbPtr<xcb_get_selection_owner_reply_t> owner{xcb_get_selection_owner_reply(
      connection_, xcb_get_selection_owner(connection_, compositorSelection_), nullptr)};
  return owner && owner->owner != XCB_WINDOW_NONE;
}

void X11TitleOverlay::Follow(WindowHandle window, const std::u16string& text,
                             bool windowManagerRuns) {
  Follow(
      window, [text] { return text; }, windowManagerRuns);
}

void X11TitleOverlay::Follow(WindowHandle window, const std::function<std::u16string()>& text,
                             bool windowManagerRuns, LabelChoice choice) {
  const auto client = static_cast<xcb_window_t>(window);
  // A window manager that starts or ends reframes every window.
  const bool reframed = windowManagerRuns != windowManagerRuns_;
  windowManagerRuns_ = windowManagerRuns;
  if (client != target_.client || reframed) Retarget(client);
  choice_ = choice;
  textSource_ = text;
  if (stale_ && target_.client != XCB_WINDOW_NONE) {
    stale_ = false;
    look_ = ReadLook();
  }
  if (LabelWanted()) text_ = textSource_();
  Apply();
}

bool X11TitleOverlay::LabelWanted() const {
  return look_ && look_->visible && LabelShows(choice_, look_->drawsOwn);
}

void X11TitleOverlay::Retarget(xcb_window_t client) {
  Release();
  target_.client = client;
  look_.reset();
  readDeferred_ = false;
  if (client == XCB_WINDOW_NONE) return;
  frontedAt_ = std::chrono::steady_clock::now();
  // A compositor may have started or ended since the label was made: asked
  // once for each window that comes to the front.
  if (window_ != XCB_WINDOW_NONE && CompositorRuns() != translucent_) DestroyWindow();
  target_.frame = FrameOf(client);
  // The client's own events come through the window text's selection; the
  // frame is watched here, for moves, restacking and the keyboard grabs of
  // menus and switchers (focus events reach the focus window's ancestors).
  if (target_.frame != XCB_WINDOW_NONE && target_.frame != client) {
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(connection_, target_.frame, XCB_CW_EVENT_MASK, &mask);
  } else if (target_.frame == client) {
    WatchClientFocus(true);
  }
  stale_ = true;
  restack_ = true;  // above this frame now, wherever the label was
}

void X11TitleOverlay::Release() {
  if (target_.frame != XCB_WINDOW_NONE && target_.frame != target_.client) {
    const std::uint32_t none = 0;
    xcb_change_window_attributes(connection_, target_.frame, XCB_CW_EVENT_MASK, &none);
  } else if (target_.frame != XCB_WINDOW_NONE) {
    WatchClientFocus(false);
  }
  target_ = Target{};
  keyboardGrabbed_ = false;
}

// A window without a frame: its focus events are added to, or taken from,
// what the window text selects on it, which stays as it is.
void X11TitleOverlay::WatchClientFocus(bool watch) {
  XcbPtr<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, target_.client), nullptr)};
  if (!attributes) return;  // gone
  std::uint32_t mask = attributes->your_event_mask;
  if (watch) {
    mask |= XCB_EVENT_MASK_FOCUS_CHANGE;
  } else {
    mask &= ~std::uint32_t{XCB_EVENT_MASK_FOCUS_CHANGE};
  }
  xcb_change_window_attributes(connection_, target_.client, XCB_CW_EVENT_MASK, &mask);
}

xcb_window_t X11TitleOverlay::FrameOf(xcb_window_t client) {
  xcb_window_t current = client;
  for (int depth = 0; depth < 16; ++depth) {
    XcbPtr<xcb_query_tree_reply_t> tree{
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, current), nullptr)};
    if (!tree) return XCB_WINDOW_NONE;
    if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) return current;
    current = tree->parent;
  }
  return XCB_WINDOW_NONE;
}

void X11TitleOverlay::Observe(const xcb_generic_event_t& event) {
  if (target_.client == XCB_WINDOW_NONE) return;
  switch (event.response_type & 0x7F) {
    case XCB_CONFIGURE_NOTIFY: {
      const auto& notify = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      if (notify.window == target_.client || notify.window == target_.frame) stale_ = true;
      // The frame raised or lowered, another window put right above it, or
      // the label itself moved in the stack: the label goes right above the
      // frame again.
      if (notify.window == target_.frame ||
          (notify.event == display_.root() && mapped_ &&
           (notify.window == window_ ? notify.above_sibling != target_.frame
                                     : notify.above_sibling == target_.frame))) {
        restack_ = true;
      }
      break;
    }
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY: {
      // Both events start with the window in the same place.
      const auto& notify = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
      if (notify.window == target_.client || notify.window == target_.frame) stale_ = true;
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto& notify = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
      if (notify.window == target_.client || notify.window == target_.frame) {
        target_ = Target{};
        keyboardGrabbed_ = false;
        look_.reset();
        Hide();
      }
      break;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT:
      ObserveFocus(reinterpret_cast<const xcb_focus_in_event_t&>(event),
                   (event.response_type & 0x7F) == XCB_FOCUS_OUT);
      break;
    case XCB_PROPERTY_NOTIFY: {
      const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      if (notify.window != target_.client) break;
      if (notify.atom == atoms_.netWmState || notify.atom == atoms_.gtkFrameExtents ||
          notify.atom == atoms_.motifWmHints || notify.atom == atoms_.netFrameExtents ||
          notify.atom == opaqueRegion_) {
        stale_ = true;
      }
      break;
    }
    default:
      break;
  }
}

// A menu, a switcher or an overview grabs the keyboard while it shows: the
// focus leaves "for a grab" and comes back "from an ungrab" (or moves on for
// good).
void X11TitleOverlay::ObserveFocus(const xcb_focus_in_event_t& focus, bool out) {
  if (focus.event != target_.client && focus.event != target_.frame) return;
  if (focus.detail == XCB_NOTIFY_DETAIL_POINTER) return;  // the pointer's window, not focus
  if (out) {
    if (focus.mode == XCB_NOTIFY_MODE_GRAB || focus.mode == XCB_NOTIFY_MODE_WHILE_GRABBED) {
      keyboardGrabbed_ = true;
    }
  } else if (focus.mode == XCB_NOTIFY_MODE_UNGRAB || focus.mode == XCB_NOTIFY_MODE_NORMAL) {
    keyboardGrabbed_ = false;
  }
}

std::optional<X11TitleOverlay::Look> X11TitleOverlay::ReadLook() {
  const xcb_window_t client = target_.client;
  // One round trip for all of it.
  const auto geometryCookie = xcb_get_geometry(connection_, client);
  const auto originCookie = xcb_translate_coordinates(connection_, client, display_.root(), 0, 0);
  const auto attributesCookie = xcb_get_window_attributes(connection_, client);
  const auto property = [&](xcb_atom_t atom, xcb_atom_t type) {
    return xcb_get_property(connection_, 0, client, atom, type, 0, 32);
  };
  const auto gtkCookie = property(atoms_.gtkFrameExtents, XCB_ATOM_CARDINAL);
  const auto motifCookie = property(atoms_.motifWmHints, XCB_GET_PROPERTY_TYPE_ANY);
  const auto frameCookie = property(atoms_.netFrameExtents, XCB_ATOM_CARDINAL);
  const auto stateCookie = property(atoms_.netWmState, XCB_ATOM_ATOM);
  const auto opaqueCookie = property(opaqueRegion_, XCB_ATOM_CARDINAL);
  // Four numbers for each desktop: a few hundred cover any desktop count.
  const auto workAreaCookie =
      xcb_get_property(connection_, 0, display_.root(), workArea_, XCB_ATOM_CARDINAL, 0, 1024);
  const auto desktopCookie =
      xcb_get_property(connection_, 0, display_.root(), currentDesktop_, XCB_ATOM_CARDINAL, 0, 1);

  XcbPtr<xcb_get_geometry_reply_t> geometry{
      xcb_get_geometry_reply(connection_, geometryCookie, nullptr)};
  XcbPtr<xcb_translate_coordinates_reply_t> origin{
      xcb_translate_coordinates_reply(connection_, originCookie, nullptr)};
  XcbPtr<xcb_get_window_attributes_reply_t> attributes{
      xcb_get_window_attributes_reply(connection_, attributesCookie, nullptr)};
  TitleBarHints hints;
  hints.gtkFrameExtents = Extents(Cardinals(connection_, gtkCookie));
  const std::optional<FrameExtents> windowManagerFrame =
      Extents(Cardinals(connection_, frameCookie));
  if (const auto motif = Cardinals(connection_, motifCookie); motif && motif->size() >= 3) {
    hints.motifFlags = (*motif)[0];
    hints.motifDecorations = (*motif)[2];
  }
  const auto states = Cardinals(connection_, stateCookie);
  const auto opaque = Cardinals(connection_, opaqueCookie);
  const auto workAreas = Cardinals(connection_, workAreaCookie);
  const auto desktop = Cardinals(connection_, desktopCookie);
  if (!geometry || !origin || !attributes) return std::nullopt;  // gone

  Look look;
  look.drawsOwn = DrawsOwnTitleBar(hints);
  look.visible = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  if (states) {
    for (const std::uint32_t state : *states) {
      if (state == atoms_.netWmStateHidden || state == atoms_.netWmStateFullscreen) {
        look.visible = false;
      }
    }
  }
  look.client = Rect{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
  if (hints.gtkFrameExtents) {
    look.margins = *hints.gtkFrameExtents;
    look.blankTop = static_cast<std::int32_t>(look.margins.top);
  } else if (opaque) {
    look.margins =
        OpaqueRegionMargins(geometry->width, geometry->height, *opaque).value_or(FrameExtents{});
  }
  if (windowManagerFrame) look.windowManagerFrame = *windowManagerFrame;
  look.workArea = WorkArea(workAreas, desktop);
  return look;
}

// The current desktop's work area; the first desktop's where the current
// one is not known; the screen where no window manager sets one.
Rect X11TitleOverlay::WorkArea(const std::optional<std::vector<std::uint32_t>>& workAreas,
                               const std::optional<std::vector<std::uint32_t>>& desktop) {
  if (workAreas && workAreas->size() >= 4) {
    std::size_t index = desktop && !desktop->empty() ? (*desktop)[0] : 0;
    if ((index + 1) * 4 > workAreas->size()) index = 0;
    const std::uint32_t* area = workAreas->data() + index * 4;
    return Rect{static_cast<std::int32_t>(area[0]), static_cast<std::int32_t>(area[1]),
                static_cast<std::int32_t>(area[2]), static_cast<std::int32_t>(area[3])};
  }
  const xcb_screen_t* screen = ScreenOf(connection_, display_.root());
  if (screen == nullptr) return Rect{};
  return Rect{0, 0, screen->width_in_pixels, screen->height_in_pixels};
}

void X11TitleOverlay::Update() {
  if (stale_ && target_.client != XCB_WINDOW_NONE) {
    stale_ = false;
    const bool wanted = LabelWanted();
    look_ = ReadLook();
    // A window that comes to want a label has no text made for it yet.
    if (!wanted && LabelWanted() && textSource_) text_ = textSource_();
  }
  Apply();
}

void X11TitleOverlay::Apply() {
  if (!LabelWanted() || text_.empty() || keyboardGrabbed_) {
    Hide();
    return;
  }
  // Most ticks change nothing: then nothing goes to the server, not even a
  // flush.
  bool sent = false;
  if (text_ != drawnText_ || window_ == XCB_WINDOW_NONE) {
    if (!EnsureWindow()) return;
    Draw();
    sent = true;
  }
  const std::optional<Rect> place =
      look_->drawsOwn || look_->windowManagerFrame.top == 0
          ? PlaceInOwnTitleBar()
          : PlaceOverFrameTitle(look_->client, look_->windowManagerFrame, labelWidth_,
                                labelHeight_);
  if (!place) {
    readDeferred_ = false;
    if (sent) xcb_flush(connection_);
    Hide();
    return;
  }
  // Right above the frame: under every window above it, over it and its
  // client. Asked again when the label is placed or mapped and whenever the
  // frame was moved in the stack (its ConfigureNotify).
  const bool restack = target_.frame != XCB_WINDOW_NONE && (restack_ || !mapped_);
  if (place != placed_ || !mapped_ || restack) {
    std::uint32_t values[6] = {
        static_cast<std::uint32_t>(place->x), static_cast<std::uint32_t>(place->y),
        static_cast<std::uint32_t>(place->width), static_cast<std::uint32_t>(place->height)};
    std::uint16_t mask = XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                         XCB_CONFIG_WINDOW_HEIGHT;
    if (restack) {
      values[4] = target_.frame;
      values[5] = XCB_STACK_MODE_ABOVE;
      mask |= XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;
    }
    xcb_configure_window(connection_, window_, mask, values);
    placed_ = place;
    restack_ = false;
    sent = true;
  }
  if (!mapped_) {
    xcb_map_window(connection_, window_);
    mapped_ = true;
    WatchTopLevels(true);
  }
  if (sent) xcb_flush(connection_);
  // Shown where the last read put it: now the read, and a move (or no
  // label) at once if the bar has changed.
  if (std::exchange(readDeferred_, false)) Apply();
}

std::optional<Rect> X11TitleOverlay::PlaceInOwnTitleBar() {
  const std::optional<TitleLabelBand> strip =
      TitleStripBand(look_->client, look_->margins, labelHeight_, scale_);
  if (!strip) return std::nullopt;
  const auto now = std::chrono::steady_clock::now();
  const bool sameWindow =
      scan_ && scan_->client == target_.client && scan_->clientWidth == look_->client.width &&
      scan_->clientHeight == look_->client.height && scan_->labelHeight == labelHeight_;
  if (!sameWindow) barFullSince_.reset();
  const auto margin = static_cast<std::int32_t>(std::lround(kFreeMargin * scale_));
  const auto columnOf = [&](const StripScan& scan) {
    return ChooseLabelColumn(*scan.free, labelWidth_, margin,
                             strip->band.width - strip->buttonsRoom);
  };
  const auto at = [&](std::int32_t column) {
    return Rect{strip->band.x + column, strip->band.y, labelWidth_, labelHeight_};
  };
  // Where the label stood over this window at this size, from a read with
  // room.
  const std::optional<std::int32_t> shown =
      sameWindow && scan_->shownWidth == labelWidth_ ? scan_->shownColumn : std::nullopt;
  // A window just brought to the front may not have drawn yet what the
  // window above it hid.
  const bool justFronted = now - frontedAt_ < kNotDrawnYet;
  if (shown && !mapped_ && scan_->free) {
    // Back in front at the size it had: the label shows at once there, and
    // the strip is read once it shows (Apply) if a read is due or the last
    // found no room (another window may have covered the bar).
    const bool due = now >= scan_->next;
    const bool roomLastRead = columnOf(*scan_).has_value();
    if (due || roomLastRead || justFronted) {
      if (due || !roomLastRead) {
        scan_->next = std::min(scan_->next, now);
        readDeferred_ = true;
      }
      return at(*shown);
    }
  }
  if (!sameWindow || now >= scan_->next) {
    scan_ = StripScan{target_.client,
                      look_->client.width,
                      look_->client.height,
                      labelHeight_,
                      ReadFreeColumns(*strip),
                      now + (sameWindow ? kRescanWhileShown : kRescanAfterChange),
                      shown,
                      labelWidth_,
                      UnderBar{}};
  }
  // Pixels that cannot be read (a depth other than 24 or 32 bits, a window
  // gone): the place a header bar most often leaves empty.
  if (!scan_->free) {
    return PlaceTitleLabel(look_->client, look_->margins, labelWidth_, labelHeight_, scale_);
  }
  const std::optional<std::int32_t> column = columnOf(*scan_);
  if (shown && justFronted && column != shown) {
    // Where the label stood stands until a read after the window has had
    // time to draw, which comes with the next look.
    scan_->next = now;
    return at(*shown);
  }
  if (column) {
    barFullSince_.reset();
    scan_->shownColumn = column;
    scan_->shownWidth = labelWidth_;
    return at(*column);
  }
  return PlaceWithoutRoomInBar(*strip, now);
}

// No empty place in the bar wide enough: a tab above the bar, never the time
// over one of the program's buttons (that hides what a person needs to see
// to click it); with no room above either (a window at the work area's top)
// under the bar, where the content shows nothing there, judged with each
// read of the bar; else no label.
std::optional<Rect> X11TitleOverlay::PlaceWithoutRoomInBar(
    const TitleLabelBand& strip, std::chrono::steady_clock::time_point now) {
  if (!barFullSince_) barFullSince_ = now;
  // A bar found full only now may be one not drawn yet (a window just
  // raised over another, without a compositor): the next read decides.
  if (now - *barFullSince_ < kRescanAfterChange) {
    scan_->next = std::min(scan_->next, now + kRescanAfterChange);
    return std::nullopt;
  }
  const bool settledFull = now - *barFullSince_ >= kFullBarSettles;
  // A bar that stays full has no place in it to come back to.
  if (settledFull) scan_->shownColumn.reset();
  std::optional<Rect> place = PlaceTitleTab(look_->client, look_->margins, look_->blankTop,
                                            look_->workArea, labelWidth_, labelHeight_, scale_);
  if (!place) {
    const std::optional<Rect> under = PlaceUnderTitleBar(
        look_->client, look_->margins, look_->workArea, labelWidth_, labelHeight_, scale_);
    if (under && !scan_->underBar.judged) {
      scan_->underBar = UnderBar{true, PlainRowUnderBar(*under, strip.stripHeight)};
    }
    if (under && scan_->underBar.top) {
      place = Rect{under->x, *scan_->underBar.top, under->width, under->height};
    }
  }
  // Soon again while the bar has only just filled up: a popup, a switcher or
  // a button lit under the pointer may be gone in a moment. A bar that stays
  // full under a tab (a calculator's) is read at the usual pace.
  if (!place || !settledFull) scan_->next = std::min(scan_->next, now + kRescanAfterChange);
  return place;
}

// The target's pixels in an area of the screen (root coordinates, on the
// screen), as this machine's own 32-bit words, 0x..RRGGBB each; null where
// they cannot be had that way (a depth other than 24 or 32 bits, a server
// of the other byte order, a window gone).
XcbPtr<xcb_get_image_reply_t> X11TitleOverlay::ReadTargetPixels(const Rect& area) {
  xcb_generic_error_t* rawError = nullptr;
  XcbPtr<xcb_get_image_reply_t> image{
      xcb_get_image_reply(connection_,
                          xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, target_.client,
                                        static_cast<std::int16_t>(area.x - look_->client.x),
                                        static_cast<std::int16_t>(area.y - look_->client.y),
                                        static_cast<std::uint16_t>(area.width),
                                        static_cast<std::uint16_t>(area.height), ~std::uint32_t{0}),
                          &rawError)};
  const XcbPtr<xcb_generic_error_t> error{rawError};
  if (!image || error || (image->depth != 24 && image->depth != 32)) return nullptr;
  const bool serverLittleEndian =
      xcb_get_setup(connection_)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
  if (serverLittleEndian != (std::endian::native == std::endian::little)) return nullptr;
  const auto bytes = static_cast<std::size_t>(xcb_get_image_data_length(image.get()));
  if (bytes != static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 4) {
    return nullptr;  // not 32 bits a pixel
  }
  return image;
}

// Where under the bar the window's content shows nothing but its
// background for the label and free margin either side and below: the
// first such row from the bar's estimated bottom down to half a bar lower
// (a bar taller than a header bar most often is, and its border, come
// first). nullopt where there is none. Where the label itself is shown
// there and no compositor keeps the window's pixels, the pixels it covers
// are its own and are left out.
std::optional<std::int32_t> X11TitleOverlay::PlainRowUnderBar(const Rect& under,
                                                              std::int32_t stripHeight) {
  const xcb_screen_t* screen = ScreenOf(connection_, display_.root());
  if (screen == nullptr) return std::nullopt;
  const auto margin = static_cast<std::int32_t>(std::lround(kFreeMargin * scale_));
  const std::int32_t rows = under.height + margin;
  const std::int32_t left = std::max(under.x - margin, 0);
  const std::int32_t right =
      std::min(under.x + under.width + margin, std::int32_t{screen->width_in_pixels});
  const std::int32_t top = std::max(under.y, 0);
  const std::int32_t bottom = std::min(
      {under.y + stripHeight / 2 + rows, std::int32_t{screen->height_in_pixels},
       look_->client.y + look_->client.height - static_cast<std::int32_t>(look_->margins.bottom)});
  if (right <= left || bottom - top < rows) return std::nullopt;
  const Rect area{left, top, right - left, bottom - top};
  const XcbPtr<xcb_get_image_reply_t> image = ReadTargetPixels(area);
  if (!image) return std::nullopt;
  StripPixels pixels{area.width, area.height,
                     std::vector<std::uint32_t>(static_cast<std::size_t>(area.width) *
                                                static_cast<std::size_t>(area.height))};
  std::memcpy(pixels.pixels.data(), xcb_get_image_data(image.get()), pixels.pixels.size() * 4);
  std::optional<Rect> covered;
  if (mapped_ && !translucent_ && placed_) {
    covered = Rect{placed_->x - left, placed_->y - top, placed_->width, placed_->height};
  }
  const std::optional<std::int32_t> row = FirstPlainRows(pixels, rows, covered);
  if (!row) return std::nullopt;
  return top + *row;
}

// One read of the strip's pixels, clipped to the screen (the server reads
// only what is on it). Where no compositor keeps the window's own pixels,
// what the label covers of the strip is its own. Columns off the screen
// count as free: a label there hides nothing anybody sees.
std::optional<std::vector<bool>> X11TitleOverlay::ReadFreeColumns(const TitleLabelBand& strip) {
  const Rect& band = strip.band;
  const xcb_screen_t* screen = ScreenOf(connection_, display_.root());
  if (screen == nullptr || band.width <= 0 || band.height <= 0) return std::nullopt;
  const std::int32_t left = std::max(band.x, 0);
  const std::int32_t right = std::min(band.x + band.width, std::int32_t{screen->width_in_pixels});
  // All of the strip: the bar's colour is read above the label's rows,
  // buttons' edges above and below them.
  const std::int32_t top = std::max(strip.stripTop, 0);
  const std::int32_t bottom =
      std::min(strip.stripTop + strip.stripHeight, std::int32_t{screen->height_in_pixels});
  std::vector<bool> free(static_cast<std::size_t>(band.width), true);
  if (right <= left || bottom <= std::max(band.y, 0)) return free;

  const std::int32_t width = right - left;
  const std::int32_t height = bottom - top;
  const XcbPtr<xcb_get_image_reply_t> image = ReadTargetPixels(Rect{left, top, width, height});
  if (!image) return std::nullopt;
  const auto bytes = static_cast<std::size_t>(xcb_get_image_data_length(image.get()));
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::optional<ColumnSpan> covered;
  if (mapped_ && !translucent_ && placed_ && placed_->y < bottom &&
      placed_->y + placed_->height > top) {
    covered = ColumnSpan{placed_->x - left, placed_->x + placed_->width - left};
  }
  // A bar unchanged since the last read (most reads): judged as it was.
  const auto* data = static_cast<const std::uint8_t*>(xcb_get_image_data(image.get()));
  const bool unchanged =
      lastStrip_ && lastStrip_->pixels.width == width && lastStrip_->pixels.height == height &&
      lastStrip_->pixels.labelTop == band.y - top &&
      lastStrip_->pixels.labelHeight == band.height && lastStrip_->covered == covered &&
      std::memcmp(lastStrip_->pixels.pixels.data(), data, bytes) == 0;
  if (!unchanged) {
    StripPixels pixels{width, height, std::vector<std::uint32_t>(count), band.y - top, band.height};
    std::memcpy(pixels.pixels.data(), data, bytes);
    std::vector<bool> read = BackgroundColumns(pixels, covered);
    lastStrip_ = StripJudgement{std::move(pixels), covered, std::move(read)};
  }
  std::copy(lastStrip_->free.begin(), lastStrip_->free.end(), free.begin() + (left - band.x));
  return free;
}

// While the label shows, the stacking of every top-level window: one put
// right above the frame goes between it and the label, which must then go
// right above the frame again. Added to, or taken from, what this
// connection selects on the root, which stays as it is.
void X11TitleOverlay::WatchTopLevels(bool watch) {
  if (watch == watchingTopLevels_) return;
  XcbPtr<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, display_.root()), nullptr)};
  if (!attributes) return;
  std::uint32_t mask = attributes->your_event_mask;
  if (watch) {
    mask |= XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  } else {
    mask &= ~std::uint32_t{XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
  }
  xcb_change_window_attributes(connection_, display_.root(), XCB_CW_EVENT_MASK, &mask);
  watchingTopLevels_ = watch;
}

void X11TitleOverlay::Hide() {
  if (!mapped_) return;
  WatchTopLevels(false);
  xcb_unmap_window(connection_, window_);
  xcb_flush(connection_);
  mapped_ = false;
}

bool X11TitleOverlay::EnsureWindow() {
  if (window_ != XCB_WINDOW_NONE) return true;
  const xcb_screen_t* screen = ScreenOf(connection_, display_.root());
  if (screen == nullptr) return false;
  window_ = xcb_generate_id(connection_);
  const xcb_visualid_t argb = CompositorRuns() ? ArgbVisual(*screen) : XCB_NONE;
  translucent_ = argb != XCB_NONE;
  if (translucent_) {
    // Its pixels' alpha blended by the compositor; a window of a depth
    // other than its parent's needs a colormap and border of that depth.
    colormap_ = xcb_generate_id(connection_);
    xcb_create_colormap(connection_, XCB_COLORMAP_ALLOC_NONE, colormap_, screen->root, argb);
    const std::uint32_t values[] = {0, 0, 1, colormap_};
    xcb_create_window(
        connection_, 32, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, argb,
        XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_COLORMAP,
        values);
  } else {
    const std::uint32_t values[] = {kBackingPixel, 1};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  }
  // Clicks pass through: no part of the window takes input.
  xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                       XCB_CLIP_ORDERING_UNSORTED, window_, 0, 0, 0, nullptr);
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS,
                      XCB_ATOM_STRING, 8, sizeof kClass, kClass);
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                      XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(kName.size()), kName.data());
  return true;
}

void X11TitleOverlay::Draw() {
  drawnText_ = text_;
  const QString text = QString::fromStdU16String(text_);
  const QSize size = labelPainter_->SizeFor(text);
  labelWidth_ = size.width();
  labelHeight_ = size.height();

  const xcb_screen_t* screen = ScreenOf(connection_, display_.root());
  // The pixels below are 32-bit TrueColor (premultiplied alpha in the ARGB
  // visual's own layout); other depths get the backing colour alone.
  if (screen == nullptr || (!translucent_ && screen->root_depth != 24)) return;
  const std::uint8_t depth = translucent_ ? 32 : screen->root_depth;
  const QImage& image = labelPainter_->Paint(text, translucent_);
  // A label of the same size (the time a second later) goes into the
  // pixmap it has.
  if (pixmap_ == XCB_PIXMAP_NONE || pixmapWidth_ != labelWidth_ || pixmapHeight_ != labelHeight_) {
    const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
    xcb_create_pixmap(connection_, depth, pixmap, window_, static_cast<std::uint16_t>(labelWidth_),
                      static_cast<std::uint16_t>(labelHeight_));
    // The server paints the window from it on every expose: nothing to
    // redraw here until the text changes.
    xcb_change_window_attributes(connection_, window_, XCB_CW_BACK_PIXMAP, &pixmap);
    if (pixmap_ != XCB_PIXMAP_NONE) xcb_free_pixmap(connection_, pixmap_);
    pixmap_ = pixmap;
    pixmapWidth_ = labelWidth_;
    pixmapHeight_ = labelHeight_;
  }
  if (gc_ == XCB_NONE) {
    gc_ = xcb_generate_id(connection_);
    xcb_create_gc(connection_, gc_, pixmap_, 0, nullptr);
  }
  xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap_, gc_,
                static_cast<std::uint16_t>(labelWidth_), static_cast<std::uint16_t>(labelHeight_),
                0, 0, 0, depth, static_cast<std::uint32_t>(image.sizeInBytes()), image.constBits());
  xcb_clear_area(connection_, 0, window_, 0, 0, 0, 0);
}

}  // namespace stampix
