// The Linux X11 program: Qt Widgets for the window and the tray, xcb for
// the other programs' window titles, an INI file for the settings.
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "core/recovery/caption_journal.h"
#include "core/recovery/caption_recovery.h"
#include "core/text/utf8.h"
#include "platform/posix/caption_record_file.h"
#include "platform/posix/posix_surroundings.h"
#include "platform/x11/ini_settings_store.h"
#include "platform/x11/lock_file_instance_check.h"
#include "platform/x11/options_window.h"
#include "platform/x11/quit_signals.h"
#include "platform/x11/tray_notify_area.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_ticks.h"
#include "platform/x11/x11_window_text.h"
#include "ui/form1.h"
#include "ui/tick_scheduler.h"

namespace {

void Print(std::FILE* stream, const std::u16string& text) {
  const std::string utf8 = stampix::Utf16ToUtf8(text);
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
}

bool RunningOnWayland() {
  const char* session = std::getenv("XDG_SESSION_TYPE");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (session != nullptr && std::strcmp(session, "wayland") == 0) ||
         (wayland != nullptr && wayland[0] != 0);
}

void ReportRecovery(const stampix::RecoveryReport& report, const std::string& path) {
  using Outcome = stampix::RecoveryReport::Outcome;
  if (report.outcome == Outcome::kUnreadable) {
    std::fprintf(stderr, "stampix: cannot read the caption record %s\n", path.c_str());
  } else if (report.outcome == Outcome::kJunk) {
    std::fprintf(stderr, "stampix: the caption record %s was not a record; removed\n",
                 path.c_str());
  } else if (report.restored > 0 || report.writeFailed > 0) {
    std::fprintf(stderr, "stampix: gave %d window(s) their own title back after an unclean end\n",
                 report.restored);
    if (report.writeFailed > 0) {
      std::fprintf(stderr, "stampix: %d window(s) refused their own title back\n",
                   report.writeFailed);
    }
  }
  if (!report.cleared && report.outcome != Outcome::kUnreadable) {
    std::fprintf(stderr, "stampix: cannot remove the caption record %s\n", path.c_str());
  }
}

std::u16string DecimalSeparator() {
  const std::lconv* conv = std::localeconv();
  const std::u16string separator = conv != nullptr && conv->decimal_point != nullptr
                                       ? stampix::DecodeLocaleText(conv->decimal_point)
                                       : u"";
  return separator.empty() ? u"." : separator;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // Before any thread exists, so that the quit signals reach only the
  // signalfd below.
  stampix::QuitSignals::Block();

  std::vector<std::u16string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(stampix::DecodeLocaleText(argv[i]));
  }
  stampix::PosixSurroundings clock;
  // --help, --version and --compose need no display.
  const stampix::CommandLineOutcome outcome = stampix::RunCommandLine(arguments, clock);
  if (outcome.handled) {
    Print(stdout, outcome.out);
    Print(stderr, outcome.err);
    return outcome.exitCode;
  }

  QString aboutNote;
  if (RunningOnWayland()) {
    std::fputs("stampix: Wayland session: only X11 (XWayland) windows can be stamped\n", stderr);
    aboutNote = QStringLiteral("Only X11 (XWayland) windows");
  }
  // The titles of other programs are reached through X11 only.
  qputenv("QT_QPA_PLATFORM", "xcb");

  // Before Qt, which would abort without a display.
  const std::unique_ptr<stampix::X11Display> display = stampix::X11Display::Open();
  if (!display) {
    std::fputs("stampix: cannot open the X display (is DISPLAY set?)\n", stderr);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  stampix::X11Display::InstallErrorHandlers();
  stampix::X11WindowText windowText(*display);
  stampix::IniSettingsStore settings(stampix::IniSettingsStore::DefaultPath());
  const std::string lockPath = stampix::LockFileInstanceCheck::DefaultPath();
  stampix::LockFileInstanceCheck instance(lockPath);
  if (!instance.holds_lock() && !instance.AnotherInstanceRunning()) {
    std::fprintf(stderr, "stampix: cannot lock %s; a second launch will not find this one\n",
                 lockPath.c_str());
  }
  stampix::TrayNotifyArea tray;
  stampix::OptionsWindow window(aboutNote);

  std::u16string commandLine = stampix::JoinArguments(arguments);
  if (!instance.AnotherInstanceRunning() && stampix::ShowIconFor(commandLine) &&
      !stampix::TrayNotifyArea::Available()) {
    // Without a notification area the icon could not be reached: run as
    // with /noicon, so that launching again shows the window.
    std::fputs("stampix: no system tray on this desktop; running as with /noicon\n", stderr);
    commandLine += u" /noicon";
  }

  // While a window is stamped, the record lets the next start undo the stamp
  // should this process be killed.
  std::optional<stampix::CaptionRecordFile> records = stampix::CaptionRecordFile::ForDisplay(
      std::getenv("XDG_RUNTIME_DIR"), std::getenv("DISPLAY"));
  stampix::Form1* stamping = nullptr;
  std::optional<stampix::CaptionJournal> journal;
  if (records) {
    journal.emplace(
        *records,
        [&] {
          return stampix::StampInputs{stamping->FormatText(), stamping->RuleEntries(),
                                      stamping->AmPmValue() == 1, clock.CurrentDirectory()};
        },
        [&](std::string_view what) {
          std::fprintf(stderr, "stampix: %.*s %s\n", static_cast<int>(what.size()), what.data(),
                       records->path().c_str());
        });
  } else {
    std::fputs(
        "stampix: XDG_RUNTIME_DIR is not set: titles left stamped by a killed run cannot be "
        "mended\n",
        stderr);
  }

  stampix::SchedulingView view(window);
  stampix::ReleaseTicks releaseTicks(journal ? &*journal : nullptr);
  stampix::FormServices services{windowText, clock,       settings,           tray, window,
                                 instance,   commandLine, DecimalSeparator(), &view};
  services.targetObserver = &releaseTicks;
  stampix::Form1 form(std::move(services));
  stampix::X11Ticks ticks(form, windowText, settings, view, releaseTicks,
                          [&window] { return !window.ended(); });
  stamping = &form;
  window.Bind(&form);
  tray.Bind(&form);

  if (!form.Form_Load()) {
    return 0;  // a second launch: the running instance was asked to show itself
  }
  // Only the one running instance, before its first tick.
  if (records) {
    ReportRecovery(stampix::RecoverCaptions(windowText, *records, clock.Locale()), records->path());
  }

  // Every way out runs the shut-down handler once, also when a second way
  // out (a signal, Qt's exit on a lost server) arrives during the first.
  bool unloading = false;
  const auto shutDown = [&form, &window, &unloading] {
    if (!unloading && !window.ended()) {
      unloading = true;
      std::int16_t cancel = 0;
      form.Form_QueryUnload(cancel, 0);
    }
  };
  stampix::QuitSignals quitSignals([&](int) { shutDown(); });
  QObject::connect(&app, &QGuiApplication::commitDataRequest,
                   [&](QSessionManager&) { shutDown(); });
  QObject::connect(&app, &QCoreApplication::aboutToQuit, shutDown);

  // When the X server goes away the settings are still saved. Either our
  // own connection reports it first, or Qt's xcb plugin does and calls
  // exit(1) at once, which leaves only an atexit handler to run in.
  const auto serverGone = [&form, &window, &journal, &unloading] {
    if (unloading || window.ended()) return;
    unloading = true;
    std::fputs("stampix: the X server went away\n", stderr);
    std::int16_t cancel = 0;
    form.Form_QueryUnload(cancel, 0);
    // Its windows went with it; the record names none of them any more.
    if (journal) journal->Clear();
    // Settings are saved. Nothing of Qt may run after this: its connection is
    // dead, and its exit path, reached from here, can crash on it.
    std::fflush(stderr);
    std::_Exit(1);
  };
  QSocketNotifier xcbReadable(windowText.ConnectionFd(), QSocketNotifier::Read);
  QObject::connect(&xcbReadable, &QSocketNotifier::activated, [&] {
    if (!windowText.PumpEvents()) {
      xcbReadable.setEnabled(false);
      serverGone();
      return;
    }
    ticks.EventsPumped();
  });
  windowText.SetSocketWatchedByEventLoop(true);
  static std::function<void()> shutDownAtExit;
  shutDownAtExit = serverGone;
  std::atexit([] {
    if (shutDownAtExit) {
      shutDownAtExit();
    }
  });

  const int code = app.exec();
  shutDownAtExit = nullptr;
  // The shut-down has given the target its own caption back.
  if (journal) journal->Clear();
  return windowText.ConnectionBroken() ? 1 : code;
}
