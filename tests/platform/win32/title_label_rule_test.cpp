/*
 * Checks the rules for a time label in another window's title bar, with plain facts as input and
 * no real window. They decide in turn what kind of title bar a window has, whether the label is in
 * view, at which DPI it is seen and where it goes. Each test is a table whose rows often differ in
 * a single fact, and the row's text is printed when its check fails. Coordinates are physical
 * numbers worked out by hand, so a changed gap or rounding shows up here.
 */
#include "platform/win32/title_label_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace stampix::win32 {
namespace {

// Windows 10 at 96 dpi: a 23-pixel caption over a sizing frame of 8.
constexpr int kCaption = 23;
// 23 + 8 = 31: the client area starts below the whole caption, so the system must be drawing it.
// Insets of 0, 1 or 8 leave no room for 23 pixels of caption and point to a program that draws its
// own.
constexpr int kBelowSystemCaption = 31;
// Has a sizing frame and both boxes but no WS_CAPTION, so a missing caption style alone does not
// rule a window out.
constexpr DWORD kPopupFrame = WS_POPUP | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

TEST(TitleBarRule, ToldFromStylesClassAndClientArea) {
  using enum TitleBarKind;
  const struct {
    const char* what;
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
    // Being owned does not decide by itself. The dialog with a caption and the popup with
    // WS_EX_APPWINDOW still count as program windows; the bare owned popup does not.
    bool owned;
    bool shell;
    // Distance from the window's top to its client area. It settles who draws the bar where class
    // and styles cannot: the same Chromium class with the same styles is own-drawn at 0 and
    // system-drawn at 31. Maximised, an inset of 8 is only the frame, not a caption.
    int clientTopInset;
    TitleBarKind expected;
  } cases[] = {
      {"a plain program window", L"Notepad", WS_OVERLAPPEDWINDOW, 0, false, false,
       kBelowSystemCaption, kSystemDrawn},
      {"a dialog with a thin frame", L"#32770", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, true, false,
       26, kSystemDrawn},
      {"a frameless window without caption", L"Helper", kPopupFrame, 0, false, false, 8, kOwnDrawn},
      {"a caption style under a client that covers it", L"HwndWrapper[Code]", WS_OVERLAPPEDWINDOW,
       0, false, false, 0, kOwnDrawn},
      {"Chromium", L"Chrome_WidgetWin_1", WS_OVERLAPPEDWINDOW, 0, false, false, 0, kOwnDrawn},
      {"Chromium maximised", L"Chrome_WidgetWin_1", WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, 0, false,
       false, 8, kOwnDrawn},
      {"Chromium set to the system title bar", L"Chrome_WidgetWin_1", WS_OVERLAPPEDWINDOW, 0, false,
       false, kBelowSystemCaption, kSystemDrawn},
      {"Windows Terminal", L"CASCADIA_HOSTING_WINDOW_CLASS", WS_OVERLAPPEDWINDOW, 0, false, false,
       1, kOwnDrawn},
      {"Windows 11 File Explorer", L"CabinetWClass", WS_OVERLAPPEDWINDOW, 0, false, false, 0,
       kOwnDrawn},
      {"Windows 10 File Explorer", L"CabinetWClass", WS_OVERLAPPEDWINDOW, 0, false, false,
       kBelowSystemCaption, kSystemDrawn},
      {"an owned popup with a taskbar button", L"Helper", kPopupFrame, WS_EX_APPWINDOW, true, false,
       0, kOwnDrawn},
      {"an owned popup: a program's drop-down", L"DropDown", WS_POPUP, 0, true, false, 0,
       kNotAProgramWindow},
      {"a menu", L"#32768", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, false, false, 0,
       kNotAProgramWindow},
      {"a menu without tool style", L"#32768", WS_POPUP, 0, false, false, 0, kNotAProgramWindow},
      {"a tooltip", L"tooltips_class32", WS_POPUP, 0, false, false, 0, kNotAProgramWindow},
      {"the task switcher", L"#32771", WS_POPUP, 0, false, false, 0, kNotAProgramWindow},
      {"a tool palette with caption", L"Palette", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, false,
       false, 20, kNotAProgramWindow},
      {"a window that never activates", L"Osd", WS_POPUP, WS_EX_NOACTIVATE, false, false, 0,
       kNotAProgramWindow},
      {"a child window", L"Edit", WS_CHILD | WS_VISIBLE, 0, false, false, 0, kNotAProgramWindow},
      {"the taskbar", L"Shell_TrayWnd", WS_POPUP, 0, false, true, 0, kNotAProgramWindow},
  };
  for (const auto& c : cases) {
    TitleBarFacts facts;
    facts.className = c.className;
    facts.style = c.style;
    facts.exStyle = c.exStyle;
    facts.owned = c.owned;
    facts.shellSurface = c.shell;
    facts.clientTopInset = c.clientTopInset;
    facts.captionHeight = kCaption;
    EXPECT_EQ(TitleBarOf(facts), c.expected) << c.what;
  }
}

// A window counts as full screen when it covers its monitor on all four sides without being
// maximised. The other three reasons to hide the label apply whatever the rectangles say.
TEST(TimeLabelView, GoneWhileHiddenMinimisedCloakedOrFullScreen) {
  constexpr RECT kMonitor{0, 0, 1920, 1080};
  // Same size as the first monitor but shifted by 1920, so a rule that compared only sizes would
  // fail the row with the first monitor's rectangle on the second.
  constexpr RECT kSecondMonitor{1920, 0, 3840, 1080};
  constexpr RECT kNormal{100, 100, 900, 700};
  // Maximised, a sizing frame reaches past the monitor's edges.
  constexpr RECT kMaximised{-8, -8, 1928, 1088};
  const struct {
    const char* what;
    bool visible;
    bool minimised;
    // Tells two equal rectangles apart: kMaximised is full screen without this flag, yet keeps its
    // label with it, since over a taskbar that hides itself a maximised window covers the monitor
    // too.
    bool maximised;
    // Needed beside visible, because a cloaked window still has its visible style although nothing
    // of it is on the screen.
    bool cloaked;
    RECT window;
    // Empty when the window touches no monitor. There is then nothing to cover, so the window
    // cannot be full screen and the label stays.
    std::optional<RECT> monitor;
    bool expected;
  } cases[] = {
      {"a normal window", true, false, false, false, kNormal, kMonitor, true},
      {"a hidden window", false, false, false, false, kNormal, kMonitor, false},
      {"a minimised window",
       true,
       true,
       false,
       false,
       {-32000, -32000, -31840, -31970},
       kMonitor,
       false},
      {"a window on another virtual desktop", true, false, false, true, kNormal, kMonitor, false},
      {"full screen, exactly its monitor", true, false, false, false, kMonitor, kMonitor, false},
      {"full screen with its frame past the edges", true, false, false, false, kMaximised, kMonitor,
       false},
      {"full screen on the second monitor", true, false, false, false, kSecondMonitor,
       kSecondMonitor, false},
      {"as wide as its monitor, not as high",
       true,
       false,
       false,
       false,
       {0, 0, 1920, 1040},
       kMonitor,
       true},
      {"as high as its monitor, not as wide",
       true,
       false,
       false,
       false,
       {0, 0, 1900, 1080},
       kMonitor,
       true},
      {"the first monitor's size, on the second", true, false, false, false, kMonitor,
       kSecondMonitor, true},
      {"maximised under a taskbar that hides itself", true, false, true, false, kMaximised,
       kMonitor, true},
      {"maximised but cloaked", true, false, true, true, kMaximised, kMonitor, false},
      {"on no monitor", true, false, false, false, kNormal, std::nullopt, true},
  };
  for (const auto& c : cases) {
    const WindowViewFacts facts{.visible = c.visible,
                                .minimised = c.minimised,
                                .maximised = c.maximised,
                                .cloaked = c.cloaked,
                                .window = c.window,
                                .monitor = c.monitor};
    EXPECT_EQ(LabelWindowInView(facts), c.expected) << c.what;
  }
}

// The system enlarges or shrinks the picture of a stretched window, so what the user sees has the
// monitor's DPI: a window at 144 on a monitor at 96 is seen at 96. In the other modes the window's
// own DPI holds, even while it differs from the monitor's.
TEST(TimeLabelDpi, AStretchedWindowIsSeenAtItsMonitorsDpi) {
  using enum DpiScaling;
  const struct {
    const char* what;
    DpiScaling scaling;
    UINT windowDpi;
    // 0 means unknown and falls back to the window's DPI; if that is 0 as well, the answer is 96.
    UINT monitorDpi;
    UINT expected;
  } cases[] = {
      {"per monitor, on a 200 % monitor", kPerMonitor, 192, 192, 192},
      {"per monitor, its DPI not yet changed on the way between monitors", kPerMonitor, 96, 144,
       96},
      {"unaware of DPI, stretched on a 200 % monitor", kStretched, 96, 192, 192},
      {"aware of the system's 150 %, stretched on a 100 % monitor", kStretched, 144, 96, 96},
      {"stretched, its monitor's DPI unknown", kStretched, 96, 0, 96},
      {"the system cannot tell", kUnknown, 120, 192, 120},
      {"no DPI known at all", kUnknown, 0, 0, 96},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownDpi(c.scaling, c.windowDpi, c.monitorDpi), c.expected) << c.what;
  }
}

// RECT has no comparison of its own. As text, a failed check also prints all four edges, and an
// absent place can be compared in the same way.
std::string Text(const std::optional<RECT>& rect) {
  if (!rect) return "none";
  return std::to_string(rect->left) + "," + std::to_string(rect->top) + " " +
         std::to_string(rect->right) + "," + std::to_string(rect->bottom);
}

// The label ends 8 pixels, scaled by DPI, before the buttons. In the first row they start at 100 +
// 658 = 758, so it ends at 750 and, 80 wide, starts at 670. The strip runs from 51 to 81, and
// centring 20 pixels in its 30 gives 56 to 76. At 144 dpi the gap is 12: 987 - 12 = 975.
TEST(TimeLabelPlace, LeftOfTheCaptionButtonsAndCentredOnThem) {
  const struct {
    const char* what;
    RECT window;
    // Relative to the window's corner, not to the screen. An empty rectangle is treated like a
    // missing one and leads to the estimate.
    std::optional<RECT> buttons;
    int topInset;
    // Part of the estimate, which starts from the window's right edge less this inset. For the
    // frame at 192 dpi: 1600 - 16 - 3 * 72 = 1368 for the buttons, less a gap of 16 gives 1352.
    // Vertically, 16 + (46 - 38) / 2 = 20.
    int rightInset;
    UINT dpi;
    int captionHeight;
    int buttonWidth;
    // A label taller than the strip is cut to its height, 40 becoming 30. One that would start
    // left of the window is dropped: 60 - 8 - 80 is below 0. A size of zero also gives no place.
    SIZE label;
    const char* expected;
    // Relative to the window, and used only when DWM gives no buttons. A top inset of 27 already
    // lies below such a caption, so estimating from it would put the label into the client area.
    // From this rectangle the right edge is 100 + 796 - 108 - 8 = 780. The default lets the other
    // rows leave it out.
    std::optional<RECT> systemCaption = std::nullopt;
  } cases[] = {
      {"96 dpi, buttons from DWM",
       {100, 50, 900, 650},
       RECT{658, 1, 792, 31},
       0,
       0,
       96,
       23,
       36,
       {80, 20},
       "670,56 750,76"},
      {"144 dpi",
       {0, 0, 1200, 900},
       RECT{987, 1, 1188, 46},
       0,
       0,
       144,
       34,
       54,
       {120, 30},
       "855,8 975,38"},
      {"192 dpi, maximised past the screen's edge",
       {-10, -10, 1610, 1210},
       RECT{1316, 10, 1604, 70},
       10,
       10,
       192,
       46,
       72,
       {160, 40},
       "1130,10 1290,50"},
      {"96 dpi, estimated without DWM",
       {100, 50, 900, 650},
       std::nullopt,
       0,
       0,
       96,
       23,
       36,
       {80, 19},
       "704,52 784,71"},
      {"an empty answer from DWM is no answer",
       {100, 50, 900, 650},
       RECT{0, 0, 0, 0},
       0,
       0,
       96,
       23,
       36,
       {80, 19},
       "704,52 784,71"},
      {"192 dpi, estimated inside a frame",
       {0, 0, 1600, 1200},
       std::nullopt,
       16,
       16,
       192,
       46,
       72,
       {160, 38},
       "1192,20 1352,58"},
      {"a label taller than the strip keeps to it",
       {100, 50, 900, 650},
       RECT{658, 1, 792, 31},
       0,
       0,
       96,
       23,
       36,
       {80, 40},
       "670,51 750,81"},
      {"no room beside the buttons",
       {0, 0, 200, 100},
       RECT{60, 0, 194, 30},
       0,
       0,
       96,
       23,
       36,
       {80, 20},
       "none"},
      {"nothing measured",
       {100, 50, 900, 650},
       RECT{658, 1, 792, 31},
       0,
       0,
       96,
       23,
       36,
       {0, 0},
       "none"},
      {"a system-drawn caption, estimated without DWM",
       {100, 50, 900, 650},
       std::nullopt,
       27,
       4,
       96,
       23,
       36,
       {80, 19},
       "700,56 780,75",
       RECT{4, 4, 796, 27}},
      {"DWM's buttons before the system caption's estimate",
       {100, 50, 900, 650},
       RECT{658, 1, 792, 31},
       27,
       4,
       96,
       23,
       36,
       {80, 20},
       "670,56 750,76",
       RECT{4, 4, 796, 27}},
  };
  for (const auto& c : cases) {
    LabelPlacementInput input;
    input.window = c.window;
    input.buttons = c.buttons;
    input.systemCaption = c.systemCaption;
    input.clientTopInset = c.topInset;
    input.clientRightInset = c.rightInset;
    input.dpi = c.dpi;
    input.captionHeight = c.captionHeight;
    input.buttonWidth = c.buttonWidth;
    input.label = c.label;
    EXPECT_EQ(Text(PlaceTimeLabel(input)), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace stampix::win32
