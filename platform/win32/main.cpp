// The Windows front end: builds the services, the window and Form1, then
// runs the event loop until Form1 ends the process.

#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/win32/command_line_text.h"
#include "platform/win32/console_output.h"
#include "platform/win32/named_mutex_instance_check.h"
#include "platform/win32/options_window.h"
#include "platform/win32/registry_settings_store.h"
#include "platform/win32/shell_notify_area.h"
#include "platform/win32/win32_clock_source.h"
#include "platform/win32/win32_window_text.h"
#include "platform/win32/windows_api.h"
#include "ui/form1.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  using namespace stampix;
  using namespace stampix::win32;

  const std::wstring_view commandLine = ::GetCommandLineW();
  Win32ClockSource clock;

  const std::vector<std::u16string> arguments = ArgumentList(commandLine);
  const CommandLineOutcome outcome = RunCommandLine(arguments, clock);
  if (outcome.handled) {
    if (!outcome.out.empty()) WriteOutput(OutputStream::kOut, outcome.out);
    if (!outcome.err.empty()) WriteOutput(OutputStream::kErr, outcome.err);
    return outcome.exitCode;
  }

  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                     ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&classes);

  NamedMutexInstanceCheck instanceCheck;
  Win32WindowText windowText;
  RegistrySettingsStore settings;
  ShellNotifyArea notifyArea;
  OptionsWindow window(instance, notifyArea);
  Form1 form(FormServices{.windowText = windowText,
                          .clock = clock,
                          .settings = settings,
                          .notifyArea = notifyArea,
                          .host = window,
                          .instanceCheck = instanceCheck,
                          .commandLine = ArgumentText(commandLine),
                          .decimalSeparator = ReadUserDecimalSeparator(),
                          .view = &window});
  if (!window.Create(form)) return 1;
  if (!form.Form_Load()) {
    // A second launch: the running instance shows itself at its next tick,
    // and may come to the front although we, not it, were started last.
    ::AllowSetForegroundWindow(ASFW_ANY);
    return 0;
  }
  const int code = window.Run();
  // A caption given back to a program that was busy at that moment.
  windowText.FinishLateWrites(std::chrono::seconds(3));
  return code;
}
