// The Windows front end: builds the services and the window, starts the
// session, then runs the message loop until Form1 ends the process.

#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/log_switch.h"
#include "app/session.h"
#include "platform/win32/balloon_notices.h"
#include "platform/win32/command_line_text.h"
#include "platform/win32/console_output.h"
#include "platform/win32/last_error_text.h"
#include "platform/win32/log_file_sink.h"
#include "platform/win32/named_mutex_instance_check.h"
#include "platform/win32/options_window.h"
#include "platform/win32/registry_caption_record.h"
#include "platform/win32/registry_settings_store.h"
#include "platform/win32/run_key_autostart.h"
#include "platform/win32/shell_notify_area.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_program_names.h"
#include "platform/win32/win32_surroundings.h"
#include "platform/win32/win32_ticks.h"
#include "platform/win32/win32_title_bars.h"
#include "platform/win32/win32_title_overlay.h"
#include "platform/win32/win32_window_text.h"
#include "platform/win32/windows_api.h"
#include "ui/tick_scheduler.h"

namespace {

// The fault seam of the end-to-end build: how many tray adds to take as
// refused by the shell, from STAMPIX_FAULT_REFUSE_TRAY_ADDS. The shipped
// exe has no such seam.
int RefusedTrayAdds() {
#ifdef STAMPIX_FAULT_SEAMS
  wchar_t digits[8] = {};
  const DWORD length =
      ::GetEnvironmentVariableW(L"STAMPIX_FAULT_REFUSE_TRAY_ADDS", digits, std::size(digits));
  if (length > 0 && length < std::size(digits)) return std::wcstol(digits, nullptr, 10);
#endif
  return 0;
}

// Everything from the controls' start to the end of the message loop.
int RunProgram(HINSTANCE instance, std::wstring_view commandLine,
               stampix::win32::Win32Surroundings& clock) {
  using namespace stampix;
  using namespace stampix::win32;

  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                     ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&classes);

  NamedMutexInstanceCheck instanceCheck;
  if (!instanceCheck.failure().empty()) {
    // Two instances would stamp each other's stamps into every caption.
    // Said on screen too: started from Explorer or at login, nobody reads
    // the error stream.
    WriteOutput(OutputStream::kErr, u"stampix: cannot tell whether Stampix already runs (" +
                                        instanceCheck.failure() + u"); not starting\n");
    const std::wstring text = ToWide(RefusedStartMessage(instanceCheck.failureKind()));
    ::MessageBoxW(nullptr, text.c_str(), L"Stampix", MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
    return 1;
  }
  Win32WindowText windowText;
  RegistrySettingsStore settings;
  ShellNotifyArea notifyArea(RunKeyAutostart::RunningExePath(), RefusedTrayAdds());
  BalloonNotices notices(notifyArea);
  OptionsWindow window(instance, notifyArea);
  window.OnRegionalSettingsChange([&clock] { clock.ReadLocaleAgain(); });
  RegistryCaptionRecord records;
  Win32ProgramNames programNames;
  Win32TitleBars titleBars;
  RunKeyAutostart autostart(RunKeyAutostart::RunningExePath());
  // Ticks follow the desktop's events and the clock instants at which the
  // caption changes, in place of the options window's periodic timer.
  SchedulingView view(window);
  // Read before the services are built, or GCC 12 warns of an unset
  // std::function in them.
  std::u16string arguments = ArgumentText(commandLine);
  Session session(SessionServices{
      .form = {.windowText = windowText,
               .clock = clock,
               .settings = settings,
               .notifyArea = notifyArea,
               .host = window,
               .instanceCheck = instanceCheck,
               .decimalSeparator = ReadUserDecimalSeparator(),
               .view = &view,
               .programNames = &programNames,
               .programNameCase = NameCase::kInsensitive,
               .titleBars = &titleBars,
               .autostart = &autostart,
               .notices = &notices,
               .settingsName =
                   u"HKEY_CURRENT_USER\\" + FromWide(RegistrySettingsStore::kDefaultKeyPath)},
      .commandLine = std::move(arguments),
      .records = &records,
      .report = [](std::u16string_view line) {
        WriteOutput(OutputStream::kErr, std::u16string(line) + u"\n");
      }});
  ReleaseTicks releaseTicks(session.journal());
  session.form().SetTargetObserver(&releaseTicks);
  // The time over title bars the windows draw themselves.
  Win32TitleOverlay overlay(instance);
  Win32Ticks ticks(session.form(), view, releaseTicks,
                   std::wstring(RegistrySettingsStore::kDefaultKeyPath),
                   [&session] { return !session.ended(); });
  ticks.SetTitleOverlay(&overlay, &clock);
  if (!window.Create(session.form())) {
    // The last call that failed inside is the one that stopped it.
    WriteOutput(OutputStream::kErr, u"stampix: cannot create the options window (" +
                                        FailedCallText(u"last call", ::GetLastError()) + u")\n");
    return 1;
  }
  if (!ticks.Start(instance)) {
    WriteOutput(OutputStream::kErr,
                u"stampix: cannot set up the tick timer (" + ticks.failure() + u")\n");
    return 1;
  }
  if (!session.Start()) {
    // A second launch: the running instance shows itself at its next tick,
    // and may come to the front although we, not it, were started last.
    ::AllowSetForegroundWindow(ASFW_ANY);
    return 0;
  }
  const int code = window.Run();
  // Gone with Stampix, not after the captions' last writes below.
  ticks.SetTitleOverlay(nullptr, nullptr);
  overlay.Follow(0, nullptr);
  // A caption given back to a program that was busy at that moment.
  // Kept when it did not land, so that the next start can still mend it.
  if (windowText.FinishLateWrites(std::chrono::seconds(3))) session.ClearRecord();
  return code;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  using namespace stampix;
  using namespace stampix::win32;

  const std::wstring_view commandLine = ::GetCommandLineW();
  Win32Surroundings clock;

  const std::vector<std::u16string> arguments = ArgumentList(commandLine);
  const CommandLineOutcome outcome = RunCommandLine(arguments, clock);
  if (outcome.handled) {
    if (!outcome.out.empty()) WriteOutput(OutputStream::kOut, outcome.out);
    if (!outcome.err.empty()) WriteOutput(OutputStream::kErr, outcome.err);
    return outcome.exitCode;
  }
  // Before any thread that logs; the file is made only when asked for.
  if (RequestedLogLevel(arguments, std::getenv("STAMPIX_LOG")) == LogLevel::kDebug) {
    static FileLogSink logSink(FileLogSink::DefaultPath());
    SetLogSink(&logSink);
  }

  return RunProgram(instance, commandLine, clock);
}
