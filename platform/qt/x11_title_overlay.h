#pragma once

#include <xcb/xcb.h>

#include <QFont>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/skip/title_label_choices.h"
#include "core/tracker/window_text.h"
#include "platform/qt/title_label_painter.h"
#include "platform/xcb/title_bar_layout.h"
#include "platform/xcb/title_strip_space.h"
#include "platform/xcb/x11_display.h"
#include "platform/xcb/xcb_reply.h"

namespace stampix {

// A label with the stamp's time over the title bar of a front window that
// draws its own, where the title property is seen by nobody: a small
// override-redirect window (no window manager, task list or switcher sees
// it) with an empty input shape, so every click goes to the program below.
// Stacked right above the window's frame and moved with it.
//
// Not thread-safe: every call on the thread that pumps the connection's
// events (the stamping thread, under the main-loop lock).
class X11TitleOverlay {
 public:
  // font: the desktop's, taken on the Qt thread.
  X11TitleOverlay(X11Display& display, const QFont& font);
  ~X11TitleOverlay();
  X11TitleOverlay(const X11TitleOverlay&) = delete;
  X11TitleOverlay& operator=(const X11TitleOverlay&) = delete;

  // The window the stamp is in (0 for none) and the label's text (empty
  // for none). Shown only while the window draws its own title bar, is
  // mapped, not hidden and not full screen, and while no menu, switcher or
  // overview holds the keyboard it had.
  void Follow(WindowHandle window, const std::u16string& text, bool windowManagerRuns);
  // The same with the text made only where the label shows: composing it
  // costs as much as the stamp, and most windows get no label. choice: the
  // user's for the window's program; a label forced on over a title bar
  // the window manager draws goes over the manager's title strip.
  void Follow(WindowHandle window, const std::function<std::u16string()>& text,
              bool windowManagerRuns, LabelChoice choice = LabelChoice::kAsDetected);
  // Every event read on the connection: moves, restacks and state changes
  // of the followed window mark it for a fresh look by the next Update.
  void Observe(const xcb_generic_event_t& event);
  // After events were read: acts on what they changed.
  void Update();

  bool shown() const { return mapped_; }

 private:
  bool LabelWanted() const;
  struct Target {
    xcb_window_t client = XCB_WINDOW_NONE;
    xcb_window_t frame = XCB_WINDOW_NONE;  // its top-level; the client without a frame
  };
  struct Look {
    bool drawsOwn = false;
    bool visible = false;  // mapped, not hidden, not full screen
    Rect client;           // in root coordinates
    FrameExtents margins;
    // Rows of the top margin that show nothing: GTK's shadow, not the frame
    // it draws where no compositor runs.
    std::int32_t blankTop = 0;
    FrameExtents windowManagerFrame;  // _NET_FRAME_EXTENTS
    // The current desktop's _NET_WORKAREA; the screen without one.
    Rect workArea;
  };

  void Retarget(xcb_window_t client);
  void Release();
  void WatchClientFocus(bool watch);
  void WatchTopLevels(bool watch);
  void ObserveFocus(const xcb_focus_in_event_t& focus, bool out);
  xcb_window_t FrameOf(xcb_window_t client);
  std::optional<Look> ReadLook();
  Rect WorkArea(const std::optional<std::vector<std::uint32_t>>& workAreas,
                const std::optional<std::vector<std::uint32_t>>& desktop);
  void Apply();
  std::optional<Rect> PlaceInOwnTitleBar();
  std::optional<std::vector<bool>> ReadFreeColumns(const TitleLabelBand& strip);
  XcbPtr<xcb_get_image_reply_t> ReadTargetPixels(const Rect& area);
  std::optional<Rect> PlaceWithoutRoomInBar(const TitleLabelBand& strip,
                                            std::chrono::steady_clock::time_point now);
  std::optional<std::int32_t> PlainRowUnderBar(const Rect& under, std::int32_t stripHeight);
  void Hide();
  bool EnsureWindow();
  void DestroyWindow();
  bool CompositorRuns();
  void Draw();

  X11Display& display_;
  xcb_connection_t* connection_;
  const X11Atoms& atoms_;
  QFont font_;
  double scale_ = 1.0;
  std::optional<TitleLabelPainter> labelPainter_;  // made once the font's size is known

  Target target_;
  bool windowManagerRuns_ = false;
  LabelChoice choice_ = LabelChoice::kAsDetected;
  bool stale_ = false;    // the target's look must be read again
  bool restack_ = false;  // the frame moved in the stack since the label was put above it
  // A menu or switcher holds the keyboard the target had: no label over it.
  bool keyboardGrabbed_ = false;
  std::optional<Look> look_;
  std::u16string text_;
  // Makes the label's text; called only while a label is wanted.
  std::function<std::u16string()> textSource_;
  std::u16string drawnText_;
  std::int32_t labelWidth_ = 0;
  std::int32_t labelHeight_ = 0;

  xcb_atom_t compositorSelection_ = XCB_ATOM_NONE;  // _NET_WM_CM_S<screen>
  xcb_atom_t opaqueRegion_ = XCB_ATOM_NONE;         // _NET_WM_OPAQUE_REGION
  xcb_atom_t workArea_ = XCB_ATOM_NONE;             // _NET_WORKAREA
  xcb_atom_t currentDesktop_ = XCB_ATOM_NONE;       // _NET_CURRENT_DESKTOP

  xcb_window_t window_ = XCB_WINDOW_NONE;
  // 32-bit with alpha, for a compositor to blend; the screen's depth else.
  bool translucent_ = false;
  xcb_colormap_t colormap_ = XCB_NONE;
  xcb_pixmap_t pixmap_ = XCB_PIXMAP_NONE;
  std::int32_t pixmapWidth_ = 0;
  std::int32_t pixmapHeight_ = 0;
  xcb_gcontext_t gc_ = XCB_NONE;  // for any pixmap of the window's depth
  bool mapped_ = false;
  bool watchingTopLevels_ = false;  // the root's SubstructureNotify selected
  std::optional<Rect> placed_;

  // Which columns of the target's title strip, in the rows the label takes,
  // show only the bar's background: read from the window's pixels when the
  // target, its size or the label's height changes, and now and then while
  // the label shows (the program may change its bar), never on every tick.
  struct UnderBar {
    bool judged = false;
    std::optional<std::int32_t> top;  // in root coordinates; nullopt: no room
  };
  struct StripScan {
    xcb_window_t client = XCB_WINDOW_NONE;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::int32_t labelHeight = 0;
    std::optional<std::vector<bool>> free;  // nullopt: the pixels could not be read
    std::chrono::steady_clock::time_point next;
    // Where the label last stood over this window, and its width then.
    std::optional<std::int32_t> shownColumn;
    std::int32_t shownWidth = 0;
    // Where the content under the bar is plain enough for the label.
    UnderBar underBar;
  };
  std::optional<StripScan> scan_;
  // Since when the scans have found no empty place in the bar.
  std::optional<std::chrono::steady_clock::time_point> barFullSince_;
  // The last pixels read of a strip and what was found in them.
  struct StripJudgement {
    StripPixels pixels;
    std::optional<ColumnSpan> covered;
    std::vector<bool> free;
  };
  std::optional<StripJudgement> lastStrip_;
  // When the target came to the front (Retarget).
  std::chrono::steady_clock::time_point frontedAt_;
  // The label went up where the last read put it; the read comes next.
  bool readDeferred_ = false;
};

}  // namespace stampix
