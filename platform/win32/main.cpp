// The Windows front end: builds the services, the window and Form1, then
// runs the event loop until Form1 ends the process.

#include <string>
#include <vector>

#include "app/command_line.h"
#include "core/recovery/caption_journal.h"
#include "core/recovery/caption_recovery.h"
#include "platform/win32/command_line_text.h"
#include "platform/win32/console_output.h"
#include "platform/win32/named_mutex_instance_check.h"
#include "platform/win32/options_window.h"
#include "platform/win32/registry_caption_record.h"
#include "platform/win32/registry_settings_store.h"
#include "platform/win32/shell_notify_area.h"
#include "platform/win32/win32_surroundings.h"
#include "platform/win32/win32_ticks.h"
#include "platform/win32/win32_window_text.h"
#include "platform/win32/windows_api.h"
#include "ui/form1.h"
#include "ui/tick_scheduler.h"

namespace {

std::u16string Number(int n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

void ReportRecovery(const stampix::RecoveryReport& report) {
  using stampix::win32::OutputStream;
  using stampix::win32::WriteOutput;
  using Outcome = stampix::RecoveryReport::Outcome;
  if (report.outcome == Outcome::kUnreadable) {
    WriteOutput(OutputStream::kErr, u"stampix: cannot read the caption record\n");
  } else if (report.outcome == Outcome::kJunk) {
    WriteOutput(OutputStream::kErr, u"stampix: the caption record was not a record; removed\n");
  } else if (report.restored > 0 || report.writeFailed > 0) {
    WriteOutput(OutputStream::kErr, u"stampix: gave " + Number(report.restored) +
                                        u" window(s) their own title back after an unclean end\n");
    if (report.writeFailed > 0) {
      WriteOutput(OutputStream::kErr, u"stampix: " + Number(report.writeFailed) +
                                          u" window(s) refused their own title back\n");
    }
  }
  if (!report.cleared && report.outcome != Outcome::kUnreadable) {
    WriteOutput(OutputStream::kErr, u"stampix: cannot remove the caption record\n");
  }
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

  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                     ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&classes);

  NamedMutexInstanceCheck instanceCheck;
  Win32WindowText windowText;
  RegistrySettingsStore settings;
  ShellNotifyArea notifyArea;
  OptionsWindow window(instance, notifyArea);
  // While a window is stamped, the record lets the next start undo the stamp
  // should this process be killed.
  RegistryCaptionRecord records;
  const Form1* stamping = nullptr;
  CaptionJournal journal(
      records,
      [&] {
        return StampInputs{stamping->FormatText(), stamping->RuleEntries(),
                           stamping->AmPmValue() == 1, clock.CurrentDirectory()};
      },
      [](std::string_view what) {
        WriteOutput(OutputStream::kErr,
                    u"stampix: " + std::u16string(what.begin(), what.end()) + u"\n");
      });
  SchedulingView view(window);
  ReleaseTicks releaseTicks(&journal);
  Form1 form(FormServices{.windowText = windowText,
                          .clock = clock,
                          .settings = settings,
                          .notifyArea = notifyArea,
                          .host = window,
                          .instanceCheck = instanceCheck,
                          .commandLine = ArgumentText(commandLine),
                          .decimalSeparator = ReadUserDecimalSeparator(),
                          .view = &view,
                          .targetObserver = &releaseTicks});
  stamping = &form;
  Win32Ticks ticks(form, view, releaseTicks, std::wstring(RegistrySettingsStore::kDefaultKeyPath),
                   [&window] { return !window.ended(); });
  if (!window.Create(form)) {
    WriteOutput(OutputStream::kErr, u"stampix: cannot create the options window\n");
    return 1;
  }
  if (!ticks.Start(instance)) {
    WriteOutput(OutputStream::kErr, u"stampix: cannot set up the tick timer\n");
    return 1;
  }
  if (!form.Form_Load()) {
    // A second launch: the running instance shows itself at its next tick,
    // and may come to the front although we, not it, were started last.
    ::AllowSetForegroundWindow(ASFW_ANY);
    return 0;
  }
  // Only the one running instance, before its first tick.
  ReportRecovery(RecoverCaptions(windowText, records, clock.Locale()));
  const int code = window.Run();
  // A caption given back to a program that was busy at that moment.
  // Kept when it did not land, so that the next start can still mend it.
  if (windowText.FinishLateWrites(std::chrono::seconds(3))) journal.Clear();
  return code;
}
