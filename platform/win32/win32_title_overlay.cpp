#include "platform/win32/win32_title_overlay.h"

#include <dwmapi.h>

#include <utility>

#include "platform/win32/console_output.h"
#include "platform/win32/last_error_text.h"
#include "platform/win32/win32_title_bars.h"
#include "platform/win32/window_handle.h"

namespace stampix::win32 {
namespace {

// WinEvent callbacks carry no context; one label per process.
Win32TitleOverlay* instance = nullptr;

std::optional<RECT> MonitorOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  const HMONITOR handle = ::MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
  if (handle == nullptr || !::GetMonitorInfoW(handle, &monitor)) return std::nullopt;
  return monitor.rcMonitor;
}

bool Cloaked(HWND window) {
  DWORD cloaked = 0;
  return SUCCEEDED(::DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof(cloaked))) &&
         cloaked != 0;
}

std::optional<RECT> CaptionButtons(HWND window) {
  RECT bounds{};
  if (FAILED(
          ::DwmGetWindowAttribute(window, DWMWA_CAPTION_BUTTON_BOUNDS, &bounds, sizeof(bounds)))) {
    return std::nullopt;
  }
  return bounds;
}

bool SameRect(const std::optional<RECT>& a, const std::optional<RECT>& b) {
  return a.has_value() == b.has_value() && (!a || ::EqualRect(&*a, &*b));
}

bool SameRequest(const TimeLabelRequest& a, const TimeLabelRequest& b) {
  const LabelPlacementInput& p = a.placement;
  const LabelPlacementInput& q = b.placement;
  return a.target == b.target && a.shown == b.shown && a.dpi == b.dpi && a.text == b.text &&
         ::EqualRect(&p.window, &q.window) && SameRect(p.buttons, q.buttons) &&
         SameRect(p.systemCaption, q.systemCaption) && p.clientTopInset == q.clientTopInset &&
         p.clientRightInset == q.clientRightInset && p.dpi == q.dpi &&
         p.captionHeight == q.captionHeight && p.buttonWidth == q.buttonWidth;
}

}  // namespace

Win32TitleOverlay::Win32TitleOverlay(HINSTANCE module) : label_(module) {
  instance = this;
  // Global and out of context: only these few events, each cheap.
  focusHooks_[0].reset(::SetWinEventHook(EVENT_SYSTEM_MENUSTART, EVENT_SYSTEM_MENUPOPUPEND, nullptr,
                                         &Win32TitleOverlay::WinEvent, 0, 0,
                                         WINEVENT_OUTOFCONTEXT));
  focusHooks_[1].reset(::SetWinEventHook(EVENT_SYSTEM_SWITCHSTART, EVENT_SYSTEM_SWITCHEND, nullptr,
                                         &Win32TitleOverlay::WinEvent, 0, 0,
                                         WINEVENT_OUTOFCONTEXT));
  if (!focusHooks_[0] || !focusHooks_[1]) {
    ReportOnce(FailedCallText(u"SetWinEventHook", ::GetLastError()) +
               u"; the time label stays over menus and the task switcher");
  }
}

Win32TitleOverlay::~Win32TitleOverlay() {
  for (UniqueWinEventHook& hook : hooks_) hook.reset();
  for (UniqueWinEventHook& hook : focusHooks_) hook.reset();
  if (instance == this) instance = nullptr;
}

void Win32TitleOverlay::ReportOnce(const std::u16string& line) {
  if (reported_) return;
  reported_ = true;
  WriteOutput(OutputStream::kErr, u"stampix: " + line + u"\n");
}

void Win32TitleOverlay::Follow(WindowHandle window, const std::function<std::u16string()>& text,
                               LabelChoice choice) {
  const HWND target = window == 0 ? nullptr : ToHwnd(window);
  if (target != target_) Retarget(target);
  textSource_ = text;
  if (choice != choice_) look_.reset();  // its strip is another one
  choice_ = choice;
  if (target_ == nullptr) {
    Hide();
    return;
  }
  // One call per tick while nothing changed: where no location event comes
  // (Wine), the tick is what moves the label.
  RECT rect{};
  if (!look_ || !::GetWindowRect(target_, &rect) || !::EqualRect(&rect, &look_->placement.window)) {
    look_ = ReadLook();
  }
  Apply(true);
}

void Win32TitleOverlay::Retarget(HWND target) {
  Hide();
  for (UniqueWinEventHook& hook : hooks_) hook.reset();
  target_ = target;
  look_.reset();
  text_.clear();
  // Windows ends a menu or the switch before another window comes to the
  // front; an end that never came must not keep the label away for good.
  menus_ = 0;
  popups_ = 0;
  switching_ = false;
  if (target_ == nullptr) return;
  DWORD process = 0;
  const DWORD thread = ::GetWindowThreadProcessId(target_, &process);
  if (thread == 0) return;
  const auto hook = [&](DWORD first, DWORD last) {
    HWINEVENTHOOK made = ::SetWinEventHook(first, last, nullptr, &Win32TitleOverlay::WinEvent,
                                           process, thread, WINEVENT_OUTOFCONTEXT);
    // Wine refuses a process and a thread together; the process alone
    // still keeps other programs' events away.
    if (made == nullptr) {
      made = ::SetWinEventHook(first, last, nullptr, &Win32TitleOverlay::WinEvent, process, 0,
                               WINEVENT_OUTOFCONTEXT);
    }
    return made;
  };
  hooks_[0].reset(hook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE));
  hooks_[1].reset(hook(EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND));
  if (!hooks_[0] || !hooks_[1]) {
    ReportOnce(FailedCallText(u"SetWinEventHook", ::GetLastError()) +
               u"; the time label follows its window at each tick only");
  }
}

std::optional<Win32TitleOverlay::Look> Win32TitleOverlay::ReadLook() const {
  Look look;
  LabelPlacementInput& place = look.placement;
  RECT client{};
  if (!::GetWindowRect(target_, &place.window) || !::GetClientRect(target_, &client)) {
    return std::nullopt;  // gone
  }
  POINT clientOrigin{0, 0};
  POINT clientCorner{client.right, client.bottom};
  ::ClientToScreen(target_, &clientOrigin);
  ::ClientToScreen(target_, &clientCorner);
  look.dpi = ShownDpiOf(target_);
  place.dpi = look.dpi;
  place.clientTopInset = clientOrigin.y - place.window.top;
  place.clientRightInset = place.window.right - clientCorner.x;
  place.captionHeight = MetricForDpi(SM_CYCAPTION, look.dpi);
  place.buttonWidth = MetricForDpi(SM_CXSIZE, look.dpi);
  place.buttons = CaptionButtons(target_);
  look.kind = TitleBarKindOf(target_);
  if (look.kind == TitleBarKind::kSystemDrawn) {
    TITLEBARINFO caption{};
    caption.cbSize = sizeof(caption);
    if (::GetTitleBarInfo(target_, &caption)) {
      ::OffsetRect(&caption.rcTitleBar, -place.window.left, -place.window.top);
      place.systemCaption = caption.rcTitleBar;
    }
  }
  look.inView = LabelWindowInView(WindowViewFacts{.visible = ::IsWindowVisible(target_) != FALSE,
                                                  .minimised = ::IsIconic(target_) != FALSE,
                                                  .maximised = ::IsZoomed(target_) != FALSE,
                                                  .cloaked = Cloaked(target_),
                                                  .window = place.window,
                                                  .monitor = MonitorOf(target_)});
  return look;
}

void Win32TitleOverlay::Apply(bool compose) {
  // Over a program's window only, as its program's choice says; forced on,
  // over the system's caption too.
  const bool wanted = target_ != nullptr && look_ && look_->inView &&
                      look_->kind != TitleBarKind::kNotAProgramWindow &&
                      LabelShows(choice_, look_->kind == TitleBarKind::kOwnDrawn);
  if (!wanted || FocusTaken()) {
    Hide();
    return;
  }
  if (compose && textSource_) text_ = textSource_();
  if (text_.empty()) {
    Hide();
    return;
  }
  // Sized, placed and drawn on the label's thread; only posted from here.
  TimeLabelRequest request{.target = target_,
                           .shown = true,
                           .dpi = look_->dpi,
                           .placement = look_->placement,
                           .text = text_};
  // A tick that changed nothing wakes nobody.
  if (requestedShown_ && requestedTarget_ == target_ && SameRequest(request, lastShown_)) return;
  lastShown_ = request;
  label_.Request(std::move(request));
  requestedTarget_ = target_;
  requestedShown_ = true;
}

void Win32TitleOverlay::Hide() {
  // A new owner, or none, takes the old one's label window away too.
  if (!requestedShown_ && requestedTarget_ == target_) return;
  TimeLabelRequest none;
  none.target = target_;
  label_.Request(std::move(none));
  requestedTarget_ = target_;
  requestedShown_ = false;
}

bool Win32TitleOverlay::FocusTakenOrGiven(DWORD event) {
  const bool before = FocusTaken();
  switch (event) {
    case EVENT_SYSTEM_MENUSTART:
      ++menus_;
      break;
    case EVENT_SYSTEM_MENUEND:
      menus_ = menus_ > 0 ? menus_ - 1 : 0;
      break;
    case EVENT_SYSTEM_MENUPOPUPSTART:
      ++popups_;
      break;
    case EVENT_SYSTEM_MENUPOPUPEND:
      popups_ = popups_ > 0 ? popups_ - 1 : 0;
      break;
    case EVENT_SYSTEM_SWITCHSTART:
      switching_ = true;
      break;
    case EVENT_SYSTEM_SWITCHEND:
      switching_ = false;
      break;
    default:
      return false;
  }
  if (FocusTaken() == before) return true;
  if (FocusTaken()) {
    Hide();
  } else if (target_ != nullptr) {
    look_ = ReadLook();
    Apply(text_.empty());
  }
  return true;
}

void CALLBACK Win32TitleOverlay::WinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object,
                                          LONG child, DWORD, DWORD) {
  if (instance == nullptr || instance->FocusTakenOrGiven(event)) return;
  // The target's own moves; its carets and controls move all the time.
  if (window != instance->target_ || object != OBJID_WINDOW || child != CHILDID_SELF) {
    return;
  }
  if (event == EVENT_SYSTEM_MINIMIZESTART) {
    instance->look_.reset();  // read again once it is back
    instance->Hide();
    return;
  }
  instance->look_ = instance->ReadLook();
  // A window that only now wants a label has no text made for it yet.
  instance->Apply(instance->text_.empty());
}

}  // namespace stampix::win32
