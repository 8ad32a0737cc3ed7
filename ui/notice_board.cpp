/*
 * Words the program's notices and picks where each is shown. WelcomeNotice and FailureNotice only
 * build text; NoticeBoard tries the desktop first and falls back to the host, with the options
 * window for a welcome and a message box for a failure. told_ remembers which failures reached the
 * user, so that a lasting one is not repeated.
 */
#include "ui/notice_board.h"

namespace stampix {
namespace {

constexpr std::u16string_view kTitle = u"Stampix";

// The callers go on with a full stop after the closing parenthesis, so text must not end with one.
// An empty detail leaves no empty parentheses.
std::u16string WithReason(std::u16string text, std::u16string_view detail) {
  if (!detail.empty()) {
    text += u" (";
    text += detail;
    text += u")";
  }
  return text;
}

// The fallback is worded to fit inside a sentence, after "could not read" or "could not write".
std::u16string Settings(std::u16string_view where) {
  return where.empty() ? std::u16string(u"its settings") : std::u16string(where);
}

}  // namespace

Notice WelcomeNotice(Welcome welcome) {
  switch (welcome) {
    case Welcome::kTrayIcon:
      return {u"Stampix is running",
              u"It writes the time into the title of the window in front. Its clock icon is in "
              u"the system tray: click it to switch stamping off and on, double click it for the "
              u"options. Starting Stampix again also opens the options."};
    case Welcome::kNoTrayOnDesktop:
      return {u"Stampix is running without a tray icon",
              u"This desktop has no system tray. Stampix writes the time into the title of the "
              u"window in front all the same; start Stampix again to open its options."};
    case Welcome::kNoIconAsked:
      return {u"Stampix is running without a tray icon",
              u"It was started with /noicon. It writes the time into the title of the window in "
              u"front; start Stampix again to open its options."};
  }
  // The switch has no default, so a compiler can warn about a new enumerator without a text.
  // Values outside the enum end here with an empty notice.
  return {};
}

Notice FailureNotice(Failure failure, std::u16string_view detail, std::u16string_view where) {
  switch (failure) {
    case Failure::kSettingsUnreadable:
      return {u"Stampix could not read its options",
              WithReason(u"Stampix could not read " + Settings(where), detail) +
                  u". It runs with the default options and will not save them, so what is "
                  u"stored stays as it is. Make it readable, then start Stampix again."};
    case Failure::kSettingsNotSaved:
      return {u"Stampix could not save its options",
              WithReason(u"Stampix could not write " + Settings(where), detail) +
                  u". The changes made since it started are lost. Make it writable before the "
                  u"next change."};
    case Failure::kStartAtLogin:
      return {u"Stampix could not change whether it starts at login.",
              u"Stampix could not change whether it starts at login." +
                  (detail.empty() ? std::u16string()
                                  : u" The system said: " + std::u16string(detail) + u".") +
                  u" Try again from the tray menu, or use the desktop's own start-up settings."};
    case Failure::kStartRefused:
      // The reason says whether the check failed or another user's copy
      // holds this desktop; "start it again" helps only the first.
      if (!detail.empty()) {
        return {u"Stampix did not start",
                u"Stampix did not start: " + std::u16string(detail) +
                    u". Two copies would stamp each other's stamps into every title."};
      }
      return {u"Stampix did not start",
              u"Stampix could not tell whether it already runs, and two copies would stamp each "
              u"other's stamps into every title. Start it again; if that fails too, log out and "
              u"back in."};
    case Failure::kCount:
      break;
  }
  return {};
}

void NoticeBoard::ShowWelcome(Welcome welcome, bool openWindow) {
  // A missing desktop and a Show that returns false are treated alike: both lead on to the window.
  if (desktop_ != nullptr && desktop_->Show(WelcomeNotice(welcome))) return;
  if (host_ == nullptr || !openWindow) return;
  // Nowhere to say it: the options window itself shows that Stampix runs.
  host_->SetVisible(true);
  // A window made visible may still be minimized or behind others, so it is restored and raised
  // before it gets the focus.
  host_->SetWindowState(WindowState::kNormal);
  host_->BringToFront();
  host_->SetFocus();
}

// True means the user has been told, now or by an earlier call. After false nothing is recorded,
// so a later call with the same failure tries again.
bool NoticeBoard::ShowFailure(Failure failure, std::u16string_view detail, MayWait mayWait) {
  bool& told = told_[static_cast<std::size_t>(failure)];
  // A refused login switch answers the user's own choice: told each time.
  if (told && failure != Failure::kStartAtLogin) return true;
  // Matters for kStartAtLogin, which gets here even when told before: an old true must not pass
  // for success if this attempt reaches nobody.
  told = false;
  const Notice notice = FailureNotice(failure, detail, settingsName_);
  if (desktop_ != nullptr && desktop_->Show(notice)) {
    told = true;
  } else if (host_ != nullptr && mayWait == MayWait::kYes) {
    // The box gets the body under the program's name and not the notice's own title, so each body
    // has to make sense alone.
    host_->ShowMessageBox(notice.body, kTitle);
    told = true;
  }
  return told;
}

}  // namespace stampix
