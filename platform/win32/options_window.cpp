/*
 * Shows the options form as a native window built from a table of control entries, and carries
 * events between it and Form1. Create makes the window, then its controls, then sizes everything
 * for the DPI; Run pumps messages until EndProcess. What the user does travels from Procedure
 * through Handle, WindowMessage and Command to Form1. Form1 writes back through the setters, which
 * raise mirroring_ so that the notifications they cause are not taken for input. Positions stay in
 * twips in the table and are converted for the current dpi_.
 */
#include "platform/win32/options_window.h"

#include <algorithm>

#include "platform/win32/dpi.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_handle.h"
#include "ui/form1.h"

namespace stampix::win32 {
namespace {

// Control ids start above IDOK and IDCANCEL, which IsDialogMessage sends for
// Enter and Escape.
constexpr int kFirstControlId = 100;
constexpr UINT_PTR kRuleInputSubclass = 1;
// The height of the format field's drop-down list below its edit field.
constexpr int kComboListTwips = 3000;

std::u16string WindowTextOf(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  std::u16string text(static_cast<std::size_t>(std::max(length, 0)), u'\0');
  // The count passed includes the NUL, which lands on the string's own terminator. The text is
  // then cut to what was really copied, since the reported length may be larger. The cast relies
  // on wchar_t having 16 bits, as it does on Windows.
  const int copied = ::GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

// kNone, like any value not listed, ends up with the window text color.
COLORREF SystemColorOf(SystemColor color) {
  switch (color) {
    case SystemColor::kButtonShadow:
      return ::GetSysColor(COLOR_BTNSHADOW);
    case SystemColor::kButtonHighlight:
      return ::GetSysColor(COLOR_BTNHIGHLIGHT);
    case SystemColor::kWindow:
      return ::GetSysColor(COLOR_WINDOW);
    case SystemColor::kHighlight:
      return ::GetSysColor(COLOR_HIGHLIGHT);
    case SystemColor::kNone:
      break;
  }
  return ::GetSysColor(COLOR_WINDOWTEXT);
}

// The far edges are converted from the sums, not from converted widths, so two entries that share
// an edge in twips share it in pixels too.
RECT TwipsRect(const ControlEntry& item, UINT dpi) {
  return RECT{TwipsToPixels(item.left, dpi), TwipsToPixels(item.top, dpi),
              TwipsToPixels(item.left + item.width, dpi),
              TwipsToPixels(item.top + item.height, dpi)};
}

// The width of a one-line label's text in its font; 0 for other labels.
int TextWidth(HWND label) {
  const std::u16string text = WindowTextOf(label);
  if (text.empty() || text.find(u'\n') != std::u16string::npos) return 0;
  const WindowDc dc(label);
  // A fresh DC has the system's stock font selected; without the label's own font the measured
  // width would belong to other letters. ApplyDpi must therefore set the fonts before it asks for
  // widths.
  const ScopedSelection font(dc.get(),
                             reinterpret_cast<HGDIOBJ>(::SendMessageW(label, WM_GETFONT, 0, 0)));
  SIZE extent{};
  ::GetTextExtentPoint32W(dc.get(), reinterpret_cast<const wchar_t*>(text.data()),
                          static_cast<int>(text.size()), &extent);
  return extent.cx + 1;
}

// Grows a client rectangle to the whole window's, for a window without a menu. The DPI-aware
// function is looked up at run time, once, because older versions of Windows lack it; the fallback
// knows only the system's DPI.
bool AdjustForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
  using AdjustFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = reinterpret_cast<AdjustFn>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  if (adjustForDpi != nullptr) return adjustForDpi(&rect, style, FALSE, exStyle, dpi) != FALSE;
  return ::AdjustWindowRectEx(&rect, style, FALSE, exStyle) != FALSE;
}

// With neither a sizing frame nor a maximize box, the user cannot resize the window by its border;
// ApplyDpi sets its size.
constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;

}  // namespace

// Makes no window yet: Form1 is built with this object as its host, so Create has to wait until
// there is a form to pass in.
OptionsWindow::OptionsWindow(HINSTANCE instance, ShellNotifyArea& notifyArea)
    : instance_(instance), notifyArea_(notifyArea) {}

OptionsWindow::~OptionsWindow() {
  // The window goes before the fonts and icons its controls still show.
  window_.reset();
}

// Gives false when a class cannot be registered or the main window cannot be made. A child control
// that fails leaves only a null handle, which later loops skip. The form is kept by address and
// has to stay alive while messages are handled.
bool OptionsWindow::Create(Form1& form) {
  // Set first, because CreateSpeedTrack dereferences it and messages reach Form1 as soon as
  // window_ is set.
  form_ = &form;
  bigIcon_.reset(static_cast<HICON>(::LoadImageW(instance_, MAKEINTRESOURCEW(kIconResource),
                                                 IMAGE_ICON, ::GetSystemMetrics(SM_CXICON),
                                                 ::GetSystemMetrics(SM_CYICON), 0)));
  smallIcon_.reset(static_cast<HICON>(::LoadImageW(instance_, MAKEINTRESOURCEW(kIconResource),
                                                   IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                   ::GetSystemMetrics(SM_CYSMICON), 0)));
  // Only the raw handle is passed; smallIcon_ remains its owner.
  notifyArea_.SetWindowIcon(smallIcon_.get());

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance_;
  windowClass.hIcon = bigIcon_.get();
  windowClass.hIconSm = smallIcon_.get();
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // A system color given in place of a brush must be its index plus one, so that index 0 is not
  // taken for no brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  if (::RegisterClassExW(&windowClass) == 0 || !SpeedTrack::Register(instance_)) return false;

  const std::wstring caption = ToWide(kWindowCaption);
  // Created hidden; sized for its DPI once it exists.
  HWND window =
      ::CreateWindowExW(kWindowExStyle, kClassName, caption.c_str(), kWindowStyle, CW_USEDEFAULT,
                        CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance_, this);
  if (window == nullptr) return false;
  // Until this line Procedure finds window_ empty and leaves the messages of the creation to the
  // system. From here on they reach Handle.
  window_.reset(window);
  // The shell broadcasts this message when it makes a new taskbar. The number is 0 if registering
  // fails, which Handle checks.
  taskbarCreated_ = ::RegisterWindowMessageW(L"TaskbarCreated");
  // Must be known before CreateControls, which chooses the button captions by it.
  marlett_ = FontFamilyInstalled(L"Marlett", SYMBOL_CHARSET);
  // The order matters: tooltips attach to existing control windows, and ApplyDpi gives the
  // controls, made with no size, their fonts and places.
  CreateControls();
  AddTooltips();
  ApplyDpi(DpiOf(window));
  return true;
}

// DrawSymbolButton cannot take the symbol from the button itself, whose window text is the name
// for screen readers, so it comes from the table entry.
std::wstring OptionsWindow::ButtonCaption(const ControlEntry& item) const {
  return ToWide(marlett_ ? item.caption : CaptionWithoutSymbolFont(item));
}

// Answers WM_DRAWITEM for the buttons made with BS_OWNERDRAW. A button that is not in controls_ is
// left undrawn.
void OptionsWindow::DrawSymbolButton(const DRAWITEMSTRUCT& draw) const {
  const ControlEntry* item = nullptr;
  for (const Control& control : controls_) {
    if (control.window == draw.hwndItem) item = control.item;
  }
  if (item == nullptr) return;
  // A copy, since the rectangle is shifted below while the DRAWITEMSTRUCT stays as it came.
  RECT rect = draw.rcItem;
  const bool pressed = (draw.itemState & ODS_SELECTED) != 0;
  const bool disabled = (draw.itemState & ODS_DISABLED) != 0;
  ::DrawFrameControl(
      draw.hDC, &rect, DFC_BUTTON,
      DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0));
  const std::wstring symbol = ButtonCaption(*item);
  const ScopedSelection font(
      draw.hDC, reinterpret_cast<HGDIOBJ>(::SendMessageW(draw.hwndItem, WM_GETFONT, 0, 0)));
  ::SetBkMode(draw.hDC, TRANSPARENT);
  // The symbol of a pressed button moves with its face, one pixel right and down.
  if (pressed) ::OffsetRect(&rect, 1, 1);
  UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  // The light copy is drawn first, one pixel off, and the gray one over it; the other order would
  // cover the gray.
  if (disabled) {
    // Etched, as the system draws a disabled button's caption.
    RECT etch = rect;
    ::OffsetRect(&etch, 1, 1);
    ::SetTextColor(draw.hDC, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    ::DrawTextW(draw.hDC, symbol.c_str(), static_cast<int>(symbol.size()), &etch, format);
    ::SetTextColor(draw.hDC, ::GetSysColor(COLOR_GRAYTEXT));
  } else {
    ::SetTextColor(draw.hDC, ::GetSysColor(COLOR_BTNTEXT));
  }
  ::DrawTextW(draw.hDC, symbol.c_str(), static_cast<int>(symbol.size()), &rect, format);
  if ((draw.itemState & ODS_FOCUS) != 0) {
    // Measured from the untouched rectangle, so the focus frame stays in place while the symbol
    // shifts.
    RECT focus = draw.rcItem;
    ::InflateRect(&focus, -3, -3);
    ::DrawFocusRect(draw.hDC, &focus);
  }
}

void OptionsWindow::CreateControls() {
  // Creation order is the tab order: the dialog manager moves the focus in
  // z-order. Each label comes just before the control it names, so that a
  // screen reader's "preceding label" rule finds it (a static takes no
  // focus, so the tab order stays). The rest follow in table order.
  std::vector<const ControlEntry*> order;
  for (const ControlEntry* item : TabOrder()) {
    if (const ControlEntry* label = LabelOf(*item)) order.push_back(label);
    order.push_back(item);
  }
  for (const ControlEntry& item : Controls()) {
    // The search keeps out labels already placed before their controls; otherwise they would be
    // created twice.
    if (item.tabIndex < 0 && std::find(order.begin(), order.end(), &item) == order.end()) {
      order.push_back(&item);
    }
  }
  const auto table = Controls();
  for (const ControlEntry* item : order) {
    // Hidden entries and those inside another entry get no control and no place in controls_.
    if (!item->visible || !item->parent.empty()) continue;
    // Ids follow the table, not the creation order: the entry at index 0 gets 100, the one at
    // index 7 gets 107.
    const int id = kFirstControlId + static_cast<int>(item - table.data());
    // Lines and the logo are kept as well, with a null window: Paint finds them here, while loops
    // over real controls skip them.
    controls_.push_back(Control{item, CreateControl(*item, id), id, ToWide(item->tooltip)});
  }
  // Nothing has had the focus yet, so the first activation gives it to the format field.
  focus_ = format_;
}

// Besides making the control, most cases keep its handle in a member. Command compares those
// members with the sender to learn which control spoke.
HWND OptionsWindow::CreateControl(const ControlEntry& item, int id) {
  switch (item.kind) {
    case ControlKind::kLabel:
      return CreateLabel(item, id);
    case ControlKind::kComboBox:
      format_ =
          CreateNative(item, id, WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 0);
      return format_;
    case ControlKind::kCheckBox:
      // Drawn by us from Form1's value: it can also be grayed.
      ampm_ = CreateNative(item, id, WC_BUTTONW, BS_3STATE, 0);
      return ampm_;
    case ControlKind::kTextBox:
      return CreateRuleInput(item, id);
    case ControlKind::kListBox:
      // Keys come to the window as WM_VKEYTOITEM: Delete removes the rule.
      ruleList_ = CreateNative(
          item, id, WC_LISTBOXW,
          LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT | WS_VSCROLL, WS_EX_CLIENTEDGE);
      return ruleList_;
    case ControlKind::kButton:
      return CreateRuleButton(item, id);
    case ControlKind::kSliderTrack:
      return CreateSpeedTrack(id);
    default:
      // Lines and the logo are painted by the window itself.
      return nullptr;
  }
}

// Makes the child with no size, which ApplyDpi supplies later. For a child window the menu
// parameter carries the control id, hence the cast.
HWND OptionsWindow::CreateNative(const ControlEntry& item, int id, const wchar_t* className,
                                 DWORD style, DWORD exStyle, std::u16string_view text) {
  const DWORD tab = item.tabIndex >= 0 ? WS_TABSTOP : 0;
  const DWORD disabled = item.enabled ? 0 : WS_DISABLED;
  // Some controls of the table overlap by a pixel or two; the one above in
  // z-order (created earlier) draws there.
  const DWORD common = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | tab | disabled;
  const std::wstring wide = ToWide(text);
  return ::CreateWindowExW(exStyle, className, wide.c_str(), common | style, 0, 0, 0, 0,
                           window_.get(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           instance_, nullptr);
}

HWND OptionsWindow::CreateNative(const ControlEntry& item, int id, const wchar_t* className,
                                 DWORD style, DWORD exStyle) {
  return CreateNative(item, id, className, style, exStyle, item.caption);
}

HWND OptionsWindow::CreateLabel(const ControlEntry& item, int id) {
  // A one-line label stays on one line whatever the font's width.
  const DWORD wrap =
      item.caption.find(u'\n') == std::u16string_view::npos ? SS_LEFTNOWORDWRAP : SS_LEFT;
  // A static without SS_NOTIFY lets the mouse through to its parent, so its tooltip would not
  // appear.
  HWND label = CreateNative(item, id, WC_STATICW, wrap | (item.tooltip.empty() ? 0 : SS_NOTIFY), 0);
  // Kept because SetVersionLabel changes this label's text and width later.
  if (item.role == ControlRole::kVersionLabel) version_ = label;
  return label;
}

HWND OptionsWindow::CreateRuleInput(const ControlEntry& item, int id) {
  ruleInput_ = CreateNative(item, id, WC_EDITW, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
  // The subclass gets this object as its data, so that RuleInputProcedure can reach Form1 before
  // the edit field sees a key.
  if (ruleInput_ != nullptr) {
    ::SetWindowSubclass(ruleInput_, RuleInputProcedure, kRuleInputSubclass,
                        reinterpret_cast<DWORD_PTR>(this));
  }
  return ruleInput_;
}

HWND OptionsWindow::CreateRuleButton(const ControlEntry& item, int id) {
  // A screen reader reads a button's window text: where the layout names the
  // button, the text holds the name and DrawSymbolButton draws the symbol.
  HWND button = item.accessibleName.empty()
                    ? CreateNative(item, id, WC_BUTTONW, BS_PUSHBUTTON, 0,
                                   marlett_ ? item.caption : CaptionWithoutSymbolFont(item))
                    : CreateNative(item, id, WC_BUTTONW, BS_OWNERDRAW, 0, item.accessibleName);
  // Kept by kind, for Command and SetRuleButtons. A button whose name is not recognized is not
  // stored, and its clicks lead nowhere.
  if (const std::optional<RuleButton> which = RuleButtonOf(item.name)) {
    ruleButtons_[IndexOf(*which)] = button;
  }
  return button;
}

HWND OptionsWindow::CreateSpeedTrack(int id) {
  // Both entries are dereferenced below, so the table must have one for each of these roles
  // whenever it has a slider track.
  const ControlEntry* bar = EntryFor(ControlRole::kSpeedBar);
  const ControlEntry* readout = EntryFor(ControlRole::kSpeedReadout);
  track_ = std::make_unique<SpeedTrack>(*form_, *bar, *readout);
  return track_->Create(window_.get(), id, instance_);
}

void OptionsWindow::AddTooltips() {
  // Owned by the main window and destroyed along with it.
  tooltips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                window_.get(), nullptr, instance_, nullptr);
  // The window works without tips, so a failure here ends nothing else.
  if (tooltips_ == nullptr) return;
  for (Control& control : controls_) {
    if (control.window == nullptr || control.tooltip.empty()) continue;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // uId is a window handle, and the tooltip watches that window's mouse messages by itself, so
    // the message loop need not relay them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_.get();
    tool.uId = reinterpret_cast<UINT_PTR>(control.window);
    // The field wants a pointer to non-const text, which the Control's own string provides.
    tool.lpszText = control.tooltip.data();
    ::SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// The skipped programs as the tip of the window's own background.
void OptionsWindow::ShowSkippedProgramsNote(std::wstring note) {
  if (tooltips_ == nullptr) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_.get();
  // The same window and uId name the tool in both messages, so the delete finds what an earlier
  // call added. On the first call there is nothing to delete.
  tool.uId = reinterpret_cast<UINT_PTR>(window_.get());
  ::SendMessageW(tooltips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  // Changed only after the old tool is gone. An empty note stops below, leaving the background
  // without a tip.
  skippedNote_ = std::move(note);
  if (skippedNote_.empty()) return;
  tool.lpszText = skippedNote_.data();
  ::SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Create and MoveToDpi both end here. Each size is worked out anew from the table rather than
// scaled from the present one, so moving back and forth between monitors adds up no rounding
// errors.
void OptionsWindow::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  fonts_ = std::make_unique<ControlFonts>(dpi);
  // 720 twips are half an inch: 48 pixels at 96 DPI, 72 at 144. The icon is loaded at that size
  // instead of being stretched.
  const int logoPixels = TwipsToPixels(720, dpi);
  logo_.reset(static_cast<HICON>(::LoadImageW(instance_, MAKEINTRESOURCEW(kIconResource),
                                              IMAGE_ICON, logoPixels, logoPixels, 0)));

  // The table gives the client area. Adjusting moves the left and top edges below zero, so the
  // outer size is the difference of the edges, not right and bottom alone.
  RECT frame{0, 0, TwipsToPixels(kClientWidth, dpi), TwipsToPixels(kClientHeight, dpi)};
  AdjustForDpi(frame, kWindowStyle, kWindowExStyle, dpi);
  ::SetWindowPos(window_.get(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  // Fonts first: a label's width follows its text.
  for (const Control& control : controls_) {
    if (control.window == nullptr) continue;
    const ControlEntry& item = *control.item;
    // Without the symbol font the buttons show common characters instead.
    HFONT font =
        UsesSymbolFont(item) && !marlett_ ? fonts_->DefaultFont() : fonts_->FontFor(item.font);
    ::SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  for (const Control& control : controls_) {
    if (control.window == nullptr) continue;
    const ControlEntry& item = *control.item;
    RECT r = TwipsRect(item, dpi);
    // Widens a label whose text does not fit, but never narrows it: text 52 pixels wide gives 53,
    // which wins over a table width of 40. A label of several lines measures 0 and keeps its table
    // width.
    if (item.kind == ControlKind::kLabel)
      r.right = std::max(r.right, r.left + TextWidth(control.window));
    int height = r.bottom - r.top;
    // The height given to a combo box includes its open list; 3000 twips add 200 pixels at 96 DPI.
    // Without them the list would have no room to drop down.
    if (item.kind == ControlKind::kComboBox) height += TwipsToPixels(kComboListTwips, dpi);
    ::SetWindowPos(control.window, nullptr, r.left, r.top, r.right - r.left, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (track_) {
    track_->SetDpi(dpi);
    track_->SetFont(fonts_->DefaultFont());
    track_->Redraw();
  }
  // Invalidating the parent alone leaves the children's old text in place.
  ::RedrawWindow(window_.get(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

int OptionsWindow::Run() {
  MSG message{};
  while (!ended_) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    // 0 stands for WM_QUIT and -1 for an error, for which no message was filled in. Treating the
    // result as a plain truth value would dispatch on -1.
    if (got == 0 || got == -1) break;
    // Tab, arrows and access keys between the controls.
    if (::IsDialogMessageW(window_.get(), &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return 0;
}

LRESULT CALLBACK OptionsWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Create passes this object as the last argument of CreateWindowExW, and it is stored with the
  // window here. A message that comes even earlier finds null below and takes the default path.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<OptionsWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // Covers three times when the object must not handle messages: before window_ is set, after
  // EndProcess, and during destruction. In the last case reset empties window_ before it destroys
  // the window, so the final messages no longer touch Form1.
  if (self == nullptr || self->ended_ || self->window_.get() != window) {
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

LRESULT CALLBACK OptionsWindow::RuleInputProcedure(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<OptionsWindow*>(data);
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter belongs to the field (it adds the rule), not to the dialog manager.
      LRESULT code = ::DefSubclassProc(window, message, wParam, lParam);
      // lParam is null when the question is about no particular key, so it is tested before use.
      // Only a pressed Enter is claimed; Tab and Escape stay with the dialog manager.
      const auto* pending = reinterpret_cast<const MSG*>(lParam);
      if (pending != nullptr && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN) {
        code |= DLGC_WANTALLKEYS;
      }
      return code;
    }
    case WM_CHAR:
      if (!self->ended_ && self->form_ != nullptr) {
        // Form1 receives the character by reference and may change it. kNone swallows the key; any
        // other value goes on to the edit field in place of the typed one.
        auto keyAscii = static_cast<KeyChar>(wParam);
        self->form_->txtRemove_KeyPress(keyAscii);
        if (keyAscii == KeyChar::kNone) return 0;
        // Passing through 16 bits keeps a sign from spreading into the upper part of wParam.
        wParam = static_cast<WPARAM>(static_cast<std::uint16_t>(keyAscii));
      }
      break;
    // The subclass has to come off before the window is gone; the message still goes on to the
    // field's own procedure.
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(window, RuleInputProcedure, kRuleInputSubclass);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(window, message, wParam, lParam);
}

// Sorts out the messages of the tray icon first, since their numbers are settled by
// ShellNotifyArea or at run time. Whatever is left goes to WindowMessage.
LRESULT OptionsWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = window_.get();
  if (notifyArea_.Watches(window, message)) {
    // Only our one icon's clicks; another identifier is no icon of ours.
    if (const auto callback = notifyArea_.CallbackOf(wParam, lParam);
        callback && callback->id == kTrayIconId) {
      form_->Msghook1_Message(callback->click);
    }
    return 0;
  }
  if (message == WM_TIMER && wParam == ShellNotifyArea::kAddRetryTimer) {
    notifyArea_.RetryAdd();
    return 0;
  }
  // Without the test for 0 a failed registration would match WM_NULL, which is message 0 and which
  // PopUpMenu posts.
  if (taskbarCreated_ != 0 && message == taskbarCreated_) {
    // Explorer restarted and forgot the icon.
    form_->TrayRecreated();
    return 0;
  }
  return WindowMessage(message, wParam, lParam);
}

LRESULT OptionsWindow::WindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // lParam is 0 when no control sent the command, as with the dialog manager's Escape.
      // Notifications that a setter causes are dropped while mirroring_ is up.
      if (lParam != 0 && !mirroring_) {
        Command(HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      }
      return 0;
    case WM_VKEYTOITEM:
      // -2: the key was taken; -1: the list box goes on as usual.
      if (reinterpret_cast<HWND>(lParam) == ruleList_ &&
          form_->lstRemove_KeyDown(static_cast<VirtualKey>(LOWORD(wParam)))) {
        return -2;
      }
      return -1;
    case WM_SIZE:
      // changingState_ holds back the sizes that SetVisible and SetWindowState cause themselves.
      // SIZE_RESTORED also comes with a plain change of size, such as the one ApplyDpi makes.
      if (!changingState_ &&
          (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXIMIZED || wParam == SIZE_RESTORED)) {
        form_->Form_Resize();
      }
      return 0;
    case WM_ACTIVATE:
      // Once the focus is back on a control the message must end here: the default handling would
      // put it on the window itself.
      if (Activate(LOWORD(wParam) != WA_INACTIVE)) return 0;
      break;
    case WM_CLOSE:
      // Not passed on, because DefWindowProcW would destroy the window; what closing means is left
      // to Form1.
      CloseRequest(UnloadMode::kControlMenu);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // FALSE says that the session goes on after all, for example because another program
      // refused, so only TRUE is acted upon.
      if (wParam != FALSE) CloseRequest(UnloadMode::kSessionEnd);
      return 0;
    case WM_CTLCOLORSTATIC: {
      const auto dc = reinterpret_cast<HDC>(wParam);
      ::SetBkMode(dc, TRANSPARENT);
      ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
      // A system brush that nobody here may delete. It matches the window's background, so
      // transparent text sits on an even surface.
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_PAINT:
      Paint();
      return 0;
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (draw->CtlType != ODT_BUTTON) break;
      DrawSymbolButton(*draw);
      return TRUE;
    }
    case WM_SETTINGCHANGE:
      // Windows names the changed section in lParam, "intl" for the regional settings. The pointer
      // may be null, and the callback may be unset.
      if (lParam != 0 && regionalSettingsChanged_ &&
          std::wstring_view(reinterpret_cast<const wchar_t*>(lParam)) == L"intl") {
        regionalSettingsChanged_();
      }
      break;
    case WM_DPICHANGED:
      MoveToDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window_.get(), message, wParam, lParam);
}

// Remembers the focused control when the window is left and restores it on return. True means that
// the focus was set, so WM_ACTIVATE needs no default handling.
bool OptionsWindow::Activate(bool active) {
  HWND window = window_.get();
  if (!active) {
    HWND focused = ::GetFocus();
    // IsChild also accepts deeper descendants, so focus_ may be the edit field inside the combo
    // box.
    if (focused != nullptr && ::IsChild(window, focused)) focus_ = focused;
    return false;
  }
  // A minimized window shows no control that could take the focus; focus_ is kept for later.
  if (focus_ == nullptr || ::IsIconic(window)) return false;
  // The control that had the focus gets it back, not the first one.
  ::SetFocus(focus_);
  return true;
}

void OptionsWindow::MoveToDpi(UINT dpi, const RECT& suggested) {
  ::SetWindowPos(window_.get(), nullptr, suggested.left, suggested.top,
                 suggested.right - suggested.left, suggested.bottom - suggested.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  // Comes after the move, since it sets the size from the table but leaves the position, so the
  // suggested corner stays.
  ApplyDpi(dpi);
}

// Form1's answer in cancel is not read: nothing is destroyed here either way, and the message loop
// goes on until EndProcess is called.
void OptionsWindow::CloseRequest(UnloadMode mode) {
  std::int16_t cancel = 0;
  form_->Form_QueryUnload(cancel, mode);
}

// The sender has to be found first, because the same code number means different things for
// different kinds of control.
void OptionsWindow::Command(int code, HWND control) {
  if (control == format_) {
    TemplateCommand(code);
  } else if (control == ampm_) {
    // A checked box goes to 0, while both the clear (0) and the grayed (2) one go to 1. BS_3STATE
    // does not change its mark on a click, so that waits until SetAmPm is called.
    if (code == BN_CLICKED) form_->SetAmPmValue(form_->AmPmValue() == 1 ? 0 : 1);
  } else if (control == ruleInput_) {
    if (code == EN_CHANGE) form_->SetRuleInputText(WindowTextOf(ruleInput_));
  } else if (control == ruleList_) {
    RuleListCommand(code);
  } else if (code == BN_CLICKED) {
    for (const RuleButton button : kRuleButtons) {
      if (control == ruleButtons_[IndexOf(button)]) form_->btnRemove_Click(button);
    }
  }
}

void OptionsWindow::TemplateCommand(int code) {
  if (code == CBN_EDITCHANGE) form_->SetFormatText(WindowTextOf(format_));
  if (code == CBN_SELCHANGE) {
    // While this notification runs the edit field still holds the old text, so Form1 is told the
    // index instead. It fits because the list is filled unsorted, in the order of the presets.
    const auto index = ::SendMessageW(format_, CB_GETCURSEL, 0, 0);
    if (index != CB_ERR) form_->ChoosePreset(static_cast<int>(index));
  }
}

void OptionsWindow::RuleListCommand(int code) {
  if (code == LBN_SELCHANGE) {
    const auto index = ::SendMessageW(ruleList_, LB_GETCURSEL, 0, 0);
    // With nothing selected Form1 gets -1, the same value that SetRuleList passes to clear the
    // selection.
    form_->SetRuleSelection(index == LB_ERR ? -1 : static_cast<int>(index));
  }
  if (code == LBN_DBLCLK) form_->lstRemove_DblClick();
}

// BeginPaint also marks the area as painted; without the pair the system would keep sending
// WM_PAINT.
void OptionsWindow::Paint() {
  PAINTSTRUCT paint{};
  const HDC dc = ::BeginPaint(window_.get(), &paint);
  for (const Control& control : controls_) {
    const ControlEntry& item = *control.item;
    if (item.kind == ControlKind::kLine) {
      const UniquePen pen(::CreatePen(PS_SOLID, 1, SystemColorOf(item.color)));
      // Declared after the pen, so it is undone first: a pen must not be deleted while it is
      // selected into a DC.
      const ScopedSelection usePen(dc, pen.get());
      ::MoveToEx(dc, TwipsToPixels(item.line.x1, dpi_), TwipsToPixels(item.line.y1, dpi_), nullptr);
      ::LineTo(dc, TwipsToPixels(item.line.x2, dpi_), TwipsToPixels(item.line.y2, dpi_));
    } else if (item.kind == ControlKind::kImage && logo_) {
      const RECT r = TwipsRect(item, dpi_);
      ::DrawIconEx(dc, r.left, r.top, logo_.get(), r.right - r.left, r.bottom - r.top, 0, nullptr,
                   DI_NORMAL);
    }
  }
  ::EndPaint(window_.get(), &paint);
}

void OptionsWindow::SetTextIfDifferent(HWND control, const std::u16string& text) {
  // Writing the same text again would move the caret while the user types.
  if (control == nullptr || WindowTextOf(control) == text) return;
  const std::wstring wide = ToWide(text);
  ::SetWindowTextW(control, wide.c_str());
}

// Marks the writes of a setter as the program's own, so that the controls'
// notifications do not reach Form1 as if the user had made them.
class OptionsWindow::Mirroring {
 public:
  // Keeps the earlier value, so that a setter called from within another leaves the flag up until
  // the outer one is done. The flag suffices because SendMessageW delivers the notifications
  // before it returns.
  explicit Mirroring(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~Mirroring() { flag_ = was_; }
  Mirroring(const Mirroring&) = delete;
  Mirroring& operator=(const Mirroring&) = delete;

 private:
  bool& flag_;
  bool was_;
};

// False until Create has made the window. Form1 exists before that, and the setters it may call in
// the meantime do nothing.
bool OptionsWindow::Mirrors() const { return form_ != nullptr && window_ != nullptr; }

void OptionsWindow::SetPresets(std::span<const std::u16string_view> presets) {
  if (!Mirrors()) return;
  const Mirroring mirroring(mirroring_);
  ::SendMessageW(format_, CB_RESETCONTENT, 0, 0);
  for (std::u16string_view preset : presets) {
    const std::wstring wide = ToWide(preset);
    ::SendMessageW(format_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
  // Emptying the list also emptied the edit field.
  SetTextIfDifferent(format_, form_->FormatText());
}

void OptionsWindow::SetVersionLabel(const std::u16string& label) {
  if (!Mirrors()) return;
  const Mirroring mirroring(mirroring_);
  SetTextIfDifferent(version_, label);
  if (const ControlEntry* item = EntryFor(ControlRole::kVersionLabel);
      item != nullptr && version_) {
    // Follows the same rule as ApplyDpi, since a new text may need more width than the one
    // measured there. The position is left alone.
    const RECT r = TwipsRect(*item, dpi_);
    ::SetWindowPos(version_, nullptr, 0, 0, std::max<int>(r.right - r.left, TextWidth(version_)),
                   r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void OptionsWindow::SetTemplateText(const std::u16string& text) {
  if (!Mirrors()) return;
  const Mirroring mirroring(mirroring_);
  SetTextIfDifferent(format_, text);
}

void OptionsWindow::SetAmPm(int value) {
  if (!Mirrors()) return;
  // 1 is checked and 2 grayed; any other value shows as clear.
  const Mirroring mirroring(mirroring_);
  ::SendMessageW(ampm_, BM_SETCHECK,
                 value == 1   ? BST_CHECKED
                 : value == 2 ? BST_INDETERMINATE
                              : BST_UNCHECKED,
                 0);
}

void OptionsWindow::SetRuleList(std::span<const std::u16string> entries, int selection) {
  if (!Mirrors()) return;
  const Mirroring mirroring(mirroring_);
  ::SendMessageW(ruleList_, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(ruleList_, LB_RESETCONTENT, 0, 0);
  // Redrawing is off here, so the list does not flicker while it is refilled. It has no sorting
  // style, so a row's index equals the entry's index in the span.
  for (const std::u16string& entry : entries) {
    const std::wstring wide = ToWide(entry);
    ::SendMessageW(ruleList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
  ::SendMessageW(ruleList_, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
  ::SendMessageW(ruleList_, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(ruleList_, nullptr, TRUE);
}

void OptionsWindow::SetRuleInput(const std::u16string& text) {
  if (!Mirrors()) return;
  const Mirroring mirroring(mirroring_);
  SetTextIfDifferent(ruleInput_, text);
}

void OptionsWindow::SetRuleButtons(const RuleButtonStates& states) {
  if (!Mirrors()) return;
  const Mirroring mirroring(mirroring_);
  for (const RuleButton which : kRuleButtons) {
    HWND button = ruleButtons_[IndexOf(which)];
    // If the focus moves to a button that a later turn disables, that turn passes it on again.
    const bool enable = states.Enabled(which);
    // A disabled button cannot keep the focus: pass it on first.
    if (!enable && ::GetFocus() == button) {
      ::SetFocus(::GetNextDlgTabItem(window_.get(), button, FALSE));
    }
    ::EnableWindow(button, enable ? TRUE : FALSE);
  }
}

void OptionsWindow::SetSpeed(float /*barWidth*/, const std::u16string& /*readout*/) {
  if (!Mirrors()) return;
  const Mirroring mirroring(mirroring_);
  // The track paints from Form1's state as it stands.
  if (track_) track_->ValueChanged();
}

void OptionsWindow::SetMenuCheck(bool /*checked*/) {
  // The menu is built when it pops up, with the check as it then stands.
}

void OptionsWindow::SetSkippedPrograms(const std::u16string& note) {
  if (!Mirrors()) return;
  const Mirroring mirroring(mirroring_);
  ShowSkippedProgramsNote(ToWide(note));
}

bool OptionsWindow::IsVisible() { return ::IsWindowVisible(window_.get()) != FALSE; }

bool OptionsWindow::SetVisible(bool visible) {
  HWND window = window_.get();
  // ShowWindow sends WM_SIZE before it returns; the flag keeps Form1 from taking this for a change
  // by the user.
  changingState_ = true;
  if (visible) {
    int show = SW_SHOW;
    // A state asked for while the window was hidden is used for this one showing and then
    // forgotten.
    if (pendingState_) {
      show = *pendingState_ == WindowState::kMinimized   ? SW_SHOWMINIMIZED
             : *pendingState_ == WindowState::kMaximized ? SW_SHOWMAXIMIZED
                                                         : SW_SHOWNORMAL;
      pendingState_.reset();
    }
    ::ShowWindow(window, show);
  } else {
    ::ShowWindow(window, SW_HIDE);
  }
  changingState_ = false;
  // Asks the window instead of trusting the call, so the result tells what really happened.
  return IsVisible() == visible;
}

WindowState OptionsWindow::GetWindowState() {
  // While the window is hidden, the state it will have when next shown counts as its present one,
  // so callers read back what they set.
  if (pendingState_ && !IsVisible()) return *pendingState_;
  if (::IsIconic(window_.get())) return WindowState::kMinimized;
  if (::IsZoomed(window_.get())) return WindowState::kMaximized;
  return WindowState::kNormal;
}

// For a hidden window the request is only noted: kMinimized is stored, GetWindowState reports it
// at once, and the next SetVisible(true) shows the window minimized. A visible window changes
// immediately, and the result says whether it did.
bool OptionsWindow::SetWindowState(WindowState state) {
  if (GetWindowState() == state) return true;
  if (!IsVisible()) {
    // ShowWindow would show it; the state is taken when it is next shown.
    pendingState_ = state;
    return true;
  }
  changingState_ = true;
  ::ShowWindow(window_.get(), state == WindowState::kMinimized   ? SW_MINIMIZE
                              : state == WindowState::kMaximized ? SW_MAXIMIZE
                                                                 : SW_RESTORE);
  changingState_ = false;
  return GetWindowState() == state;
}

bool OptionsWindow::BringToFront() {
  HWND window = window_.get();
  ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The system may refuse the foreground to a program the user is not working with; the window has
  // then still been raised with HWND_TOP, and the result is false.
  return ::SetForegroundWindow(window) != FALSE;
}

bool OptionsWindow::SetFocus() {
  // A remembered control may have been disabled since, and a disabled window cannot take the
  // focus; the format field stands in for it.
  HWND target = focus_ != nullptr && ::IsWindowEnabled(focus_) ? focus_ : format_;
  ::SetFocus(target);
  HWND focused = ::GetFocus();
  // A combo box hands the focus to its inner edit field, so a child of the target counts as
  // success too.
  return focused == target || ::IsChild(target, focused);
}

// Blocks until the user answers, but the box pumps messages of its own, so Handle and Form1 can be
// entered again meanwhile.
void OptionsWindow::ShowMessageBox(std::u16string_view text, std::u16string_view title) {
  const std::wstring wideText = ToWide(text);
  const std::wstring wideTitle = ToWide(title);
  ::MessageBoxW(window_.get(), wideText.c_str(), wideTitle.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void OptionsWindow::Beep() { ::MessageBeep(MB_OK); }

// Gives the index of the chosen item in items. nullopt stands both for a menu closed without a
// choice and for one that could not be made.
std::optional<std::size_t> OptionsWindow::PopUpMenu(std::span<const PopUpMenuItem> items) {
  UniqueMenu menu(::CreatePopupMenu());
  if (!menu) return std::nullopt;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PopUpMenuItem& item = items[i];
    // A separator has no command but still uses up its index: with an item, a separator and an
    // item, the ids are 1 and 3, and choosing the last returns 2.
    if (item.separator) {
      ::AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING;
    if (item.checked) flags |= MF_CHECKED;
    if (!item.enabled) flags |= MF_GRAYED;
    // Command ids start at 1: TrackPopupMenuEx answers 0 for no choice.
    ::AppendMenuW(menu.get(), flags, static_cast<UINT_PTR>(i + 1), ToWide(item.caption).c_str());
  }
  POINT at{};
  ::GetCursorPos(&at);
  // Without being in front the menu would not close when the user clicks
  // elsewhere; the WM_NULL afterwards lets it go at once (a known shell quirk).
  ::SetForegroundWindow(window_.get());
  // The choice comes back as the return value, and no WM_COMMAND is sent to the window for it.
  const int chosen = static_cast<int>(::TrackPopupMenuEx(menu.get(), TPM_RETURNCMD | TPM_NONOTIFY,
                                                         at.x, at.y, window_.get(), nullptr));
  ::PostMessageW(window_.get(), WM_NULL, 0, 0);
  if (chosen < 1 || chosen > static_cast<int>(items.size())) return std::nullopt;
  return static_cast<std::size_t>(chosen - 1);
}

void OptionsWindow::SetTrackPointer(TrackPointer pointer) {
  if (track_) track_->SetPointer(pointer);
}

WindowHandle OptionsWindow::FormWindowHandle() { return FromHwnd(window_.get()); }

void OptionsWindow::EndProcess() {
  // Set before the quit message, so that Procedure stops passing messages to Form1 at once, even
  // those a modal loop still delivers.
  ended_ = true;
  // Wakes the loop, and ends a modal loop (message box, menu) that may be running.
  ::PostQuitMessage(0);
}

}  // namespace stampix::win32
