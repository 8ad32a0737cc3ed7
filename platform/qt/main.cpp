// The Linux X11 program: Qt Widgets for the window and the tray, xcb for
// the other programs' window titles, an INI file for the settings.
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/log_switch.h"
#include "app/session.h"
#include "core/log/stderr_log_sink.h"
#include "core/text/utf8.h"
#include "platform/posix/caption_record_file.h"
#include "platform/posix/posix_surroundings.h"
#include "platform/posix/user_directories.h"
#include "platform/posix/xdg_autostart.h"
#include "platform/qt/desktop_notices.h"
#include "platform/qt/display_instance_check.h"
#include "platform/qt/main_loop_lock.h"
#include "platform/qt/options_window.h"
#include "platform/qt/qt_arguments.h"
#include "platform/qt/qt_record_write_timer.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/quit_signals.h"
#include "platform/qt/store/ini_settings_store.h"
#include "platform/qt/tray/tray_host_watch.h"
#include "platform/qt/tray_notify_area.h"
#include "platform/qt/x11_ticks.h"
#include "platform/qt/x11_title_overlay.h"
#include "platform/xcb/x11_display.h"
#include "platform/xcb/x11_program_names.h"
#include "platform/xcb/x11_title_bars.h"
#include "platform/xcb/x11_window_text.h"
#include "ui/notice_board.h"
#include "ui/tick_scheduler.h"

namespace {

void Print(std::FILE* stream, std::u16string_view text) {
  const std::string utf8 = stampix::Utf16ToUtf8(text);
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
}

void PrintLine(std::u16string_view line) {
  Print(stderr, line);
  Print(stderr, u"\n");
}

bool RunningOnWayland() {
  const char* session = std::getenv("XDG_SESSION_TYPE");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (session != nullptr && std::strcmp(session, "wayland") == 0) ||
         (wayland != nullptr && wayland[0] != 0);
}

// A line for the about text (empty for none), said on stderr as well. The
// display tells XWayland by itself, when no Wayland variable is set.
QString WaylandNote(const stampix::X11Display& display) {
  if (!RunningOnWayland() && !display.OnXWayland()) return QString();
  std::fputs("stampix: Wayland session: only X11 (XWayland) windows can be stamped\n", stderr);
  return QStringLiteral("Only X11 (XWayland) windows");
}

// One line on why there is nothing to stamp without an X display.
std::u16string NoDisplayMessage() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || name[0] == 0) {
    return RunningOnWayland() ? u"stampix: Wayland session without XWayland (DISPLAY is not set): "
                                u"Stampix stamps only X11 windows, and there are none"
                              : u"stampix: no X display (DISPLAY is not set): nothing to stamp";
  }
  return u"stampix: cannot open the X display " + stampix::DecodeLocaleText(name);
}

std::u16string DecimalSeparator() {
  const std::lconv* conv = std::localeconv();
  const std::u16string separator = conv != nullptr && conv->decimal_point != nullptr
                                       ? stampix::DecodeLocaleText(conv->decimal_point)
                                       : u"";
  return separator.empty() ? u"." : separator;
}

std::vector<std::u16string> Arguments(int argc, char** argv) {
  std::vector<std::u16string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(stampix::DecodeLocaleText(argv[i]));
  return arguments;
}

// In the runtime folder when it is the user's own, else in a folder of
// ours inside it, as the lock: in a shared one another user could have put
// the record's names there first.
std::optional<stampix::CaptionRecordFile> CaptionRecords() {
  const std::string runtime = stampix::XdgDirectory("XDG_RUNTIME_DIR", "");
  if (runtime.empty()) {
    std::fputs(
        "stampix: XDG_RUNTIME_DIR is not set: titles left stamped by a killed run cannot be "
        "mended\n",
        stderr);
    return std::nullopt;
  }
  const std::string lock = stampix::LockFileInstanceCheck::FirstPrivatePlace({runtime});
  const std::size_t slash = lock.rfind('/');
  if (slash == std::string::npos || slash == 0) {
    std::fprintf(stderr,
                 "stampix: %s is not a folder only this user may enter: titles left stamped by "
                 "a killed run cannot be mended\n",
                 runtime.c_str());
    return std::nullopt;
  }
  return stampix::CaptionRecordFile::ForDisplay(lock.substr(0, slash).c_str(),
                                                std::getenv("DISPLAY"));
}

// Every way out of the Qt loop asks the session to shut down. When the X
// server goes away the settings are still saved: either our own connection
// reports it first, or Qt's xcb plugin does and calls exit(1) at once, which
// leaves only an atexit handler to run in.
void ConnectWaysOut(QApplication& app, stampix::Session& session) {
  QObject::connect(&app, &QGuiApplication::commitDataRequest, [&session](QSessionManager&) {
    session.ShutDown(stampix::UnloadMode::kSessionEnd);
  });
  QObject::connect(&app, &QCoreApplication::aboutToQuit,
                   [&session] { session.ShutDown(stampix::UnloadMode::kControlMenu); });
}

std::function<void()> shutDownAtExit;

void ServerGone(stampix::Session& session) {
  if (session.ended()) return;
  // The save first: at logout stderr may be a pipe whose reader left.
  session.ShutDown(stampix::UnloadMode::kControlMenu);
  // Its windows went with it; the record names none of them any more.
  session.ClearRecord();
  std::fputs("stampix: the X server went away\n", stderr);
  // Settings are saved. Nothing of Qt may run after this: its connection is
  // dead, and its exit path, reached from here, can crash on it.
  std::fflush(stderr);
  std::_Exit(1);
}

int RunLoop(QApplication& app, stampix::Session& session, stampix::X11WindowText& windowText,
            stampix::X11Ticks& ticks) {
  stampix::QuitSignals quitSignals(
      [&session](int) { session.ShutDown(stampix::UnloadMode::kTaskManager); });
  ConnectWaysOut(app, session);
  // Qt's tray icon does not follow a tray that comes up later or restarts.
  stampix::TrayHostWatch trayHosts([&session] {
    if (session.iconMode() == stampix::IconMode::kNoIconNoTray) {
      std::fputs("stampix: a system tray appeared; showing the icon\n", stderr);
    }
    session.TrayHostAppeared();
  });
  shutDownAtExit = [&session] { ServerGone(session); };
  std::atexit([] {
    if (shutDownAtExit) shutDownAtExit();
  });

  if (!ticks.Start()) {
    session.ShutDown(stampix::UnloadMode::kControlMenu);
    return 1;
  }
  const int code = app.exec();
  ticks.Stop();
  shutDownAtExit = nullptr;
  // The shut-down has given the target its own caption back.
  session.ClearRecord();
  return windowText.ConnectionBroken() ? 1 : code;
}

// GCC 12 at -O3 takes a string member of the services below for
// uninitialized where they go out of scope
// (https://gcc.gnu.org/bugzilla/show_bug.cgi?id=105616).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Everything from Qt's start to the end of the loop, on an open display.
int RunProgram(char** argv, stampix::X11Display& display,
               const std::vector<std::u16string>& arguments, stampix::PosixSurroundings& clock,
               const QString& aboutNote) {
  int qtArgc = 1;  // Qt's options were taken before
  QApplication app(qtArgc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  // From here on this thread holds the lock except while its loop sleeps.
  stampix::MainLoopLock mainLoopLock;
  const bool locked = mainLoopLock.HoldOnQtThread();
  stampix::X11Display::InstallErrorHandlers();
  stampix::X11WindowText windowText(display);
  stampix::IniSettingsStore settings(stampix::IniSettingsStore::DefaultPath());
  stampix::DisplayInstanceCheck instance(nullptr);
  stampix::DesktopNotices notices;
  if (!instance.refusal().empty()) {
    // Two instances would stamp each other's stamps into every title.
    std::fprintf(stderr, "stampix: %s; not starting\n", instance.refusal().c_str());
    const std::u16string reason = stampix::DecodeLocaleText(instance.refusal().c_str());
    if (!stampix::NoticeBoard(&notices, nullptr)
             .ShowFailure(stampix::Failure::kStartRefused, reason)) {
      const stampix::Notice notice =
          stampix::FailureNotice(stampix::Failure::kStartRefused, reason, {});
      QMessageBox::warning(nullptr, QStringLiteral("Stampix"), stampix::ToQString(notice.body));
    }
    return 1;
  }
  stampix::TrayNotifyArea tray;
  stampix::OptionsWindow window(aboutNote);
  // A second launch only hands off: it has no record to keep or mend.
  std::optional<stampix::CaptionRecordFile> records =
      instance.AnotherInstanceRunning() ? std::nullopt : CaptionRecords();
  stampix::QtRecordWriteTimer recordTimer;
  stampix::X11ProgramNames programNames(display);
  stampix::X11TitleBars titleBars(display, windowText);
  stampix::XdgAutostart autostart(stampix::ConfigHome(),
                                  stampix::XdgAutostart::RunningBinaryPath());
  // Ticks follow the desktop's events and the clock instants at which the
  // caption changes, in place of the options window's periodic timer.
  stampix::SchedulingView view(window);

  stampix::SessionServices services{
      .form = {.windowText = windowText,
               .clock = clock,
               .settings = settings,
               .notifyArea = tray,
               .host = window,
               .instanceCheck = instance,
               .decimalSeparator = DecimalSeparator(),
               .view = &view,
               .programNames = &programNames,
               .programNameCase = stampix::NameCase::kInsensitive,
               .titleBars = &titleBars,
               .autostart = &autostart,
               .notices = &notices,
               .settingsName = stampix::ToU16(settings.path())},
      .commandLine = stampix::JoinArguments(arguments),
      .records = records ? &*records : nullptr,
      .recordTimer = &recordTimer,
      .recordName = records ? stampix::DecodeLocaleText(records->path()) : u"",
      .trayAvailable = stampix::TrayNotifyArea::Available(),
      .report = PrintLine,
      .nativeTitles = &windowText};
  stampix::Session session(std::move(services));
  window.Bind(&session.form());
  tray.Bind(&session.form());
  window.SetMenuPlacement([&tray] { return tray.MenuPosition(); });
  stampix::ReleaseTicks releaseTicks(session.journal());
  // The time over title bars the windows draw themselves; gone with Stampix.
  stampix::X11TitleOverlay overlay(display, QApplication::font());
  session.form().SetTargetObserver(&releaseTicks);
  stampix::X11Ticks ticks(
      session.form(), windowText, settings, view, releaseTicks, locked ? &mainLoopLock : nullptr,
      [&session] { return !session.ended(); }, [&session] { ServerGone(session); });
  ticks.SetTitleOverlay(&overlay, &clock);

  if (!session.Start()) {
    // A second launch: the running instance was asked to show itself.
    if (!instance.sendFailure().empty()) {
      std::fprintf(stderr, "stampix: cannot ask the running Stampix to show its window (%s)\n",
                   instance.sendFailure().c_str());
      return 1;
    }
    return 0;
  }
  // Two launches at the same instant can both take the selection, the later
  // one from the earlier; as a window manager does when it is replaced, the
  // one that lost it ends in order, giving its titles back.
  // The request may be read on the stamping thread; the window is the Qt
  // thread's.
  instance.Watch(
      [&session] {
        QMetaObject::invokeMethod(
            qApp, [&session] { session.form().ShowRequested(); }, Qt::QueuedConnection);
      },
      [] {
        std::fputs("stampix: another client took this display's instance selection; ending\n",
                   stderr);
        // Queued: the loss may be found before the loop runs.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
      });
  return RunLoop(app, session, windowText, ticks);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // Before any thread exists, so that the quit signals reach only the
  // signalfd of the loop.
  if (!stampix::QuitSignals::Block()) {
    std::fputs(
        "stampix: cannot hold back the ending signals; one would end Stampix with the stamp left\n",
        stderr);
  }

  const std::vector<std::u16string> arguments = Arguments(argc, argv);
  stampix::PosixSurroundings clock;
  // --help, --version and --compose need no display.
  const stampix::CommandLineOutcome outcome = stampix::RunCommandLine(arguments, clock);
  if (outcome.handled) {
    Print(stdout, outcome.out);
    Print(stderr, outcome.err);
    return outcome.exitCode;
  }
  // Before the stamping thread, which logs too; lives until the process ends.
  static stampix::StderrLogSink logSink;
  stampix::StartLogIfAsked(arguments, std::getenv("STAMPIX_LOG"), logSink);

  // The titles of other programs are reached through X11 only.
  qputenv("QT_QPA_PLATFORM", "xcb");
  if (!stampix::ApplyQtOptions(argc, argv)) return 2;

  // Before Qt, which would abort without a display.
  const std::unique_ptr<stampix::X11Display> display = stampix::X11Display::Open();
  if (!display) {
    PrintLine(NoDisplayMessage());
    return 1;
  }
  const QString aboutNote = WaylandNote(*display);
  return RunProgram(argv, *display, arguments, clock, aboutNote);
}
