#include "app/session.h"

#include "core/text/decimal.h"
#include "settings/settings_keys.h"
#include "ui/icon_switch.h"

namespace stampix {
namespace {

IconMode DecideIconMode(const SessionServices& s) {
  if (!ShowIconFor(s.commandLine)) return IconMode::kNoIconAsked;
  // A second launch only hands off; whether a tray exists is not its concern.
  if (!s.trayAvailable && !s.form.instanceCheck.AnotherInstanceRunning()) {
    return IconMode::kNoIconNoTray;
  }
  return IconMode::kIcon;
}

std::u16string Named(std::u16string text, std::u16string_view name) {
  if (!name.empty()) {
    text += u' ';
    text += name;
  }
  return text;
}

FormServices FormServicesOf(const SessionServices& s, IconMode mode) {
  FormServices form = s.form;
  // Without a notification area the icon could not be reached: run as with
  // /noicon, so that launching again shows the window.
  form.iconMode = mode;
  return form;
}

}  // namespace

std::vector<std::u16string> RecoveryReportLines(const RecoveryReport& report,
                                                std::u16string_view recordName) {
  using Outcome = RecoveryReport::Outcome;
  std::vector<std::u16string> lines;
  if (report.outcome == Outcome::kUnreadable) {
    lines.push_back(Named(u"stampix: cannot read the caption record", recordName));
  } else if (report.outcome == Outcome::kJunk) {
    lines.push_back(Named(u"stampix: the caption record", recordName) +
                    u" was not a record; removed");
  } else if (report.restored > 0 || report.writeFailed > 0) {
    // Added even when nothing was restored: restored 0 with writeFailed 2 gives "gave 0 window(s)"
    // and then the line for the 2 refusals.
    lines.push_back(u"stampix: gave " + DecimalText(report.restored) +
                    u" window(s) their own title back after an unclean end");
    if (report.writeFailed > 0) {
      lines.push_back(u"stampix: " + DecimalText(report.writeFailed) +
                      u" window(s) refused their own title back");
    }
  }
  if (!report.cleared && report.outcome != Outcome::kUnreadable) {
    lines.push_back(Named(u"stampix: cannot remove the caption record", recordName));
  }
  return lines;
}

Session::Session(SessionServices services)
    : services_(std::move(services)),
      mode_(DecideIconMode(services_)),
      form_(FormServicesOf(services_, mode_)) {
  if (services_.records == nullptr) return;
  // While a window is stamped, the record lets the next start undo the
  // stamp should this process be killed.
  journal_.emplace(
      *services_.records, [this] { return form_.CurrentStampInputs(); },
      [this](std::string_view what) {
        Report(
            Named(u"stampix: " + std::u16string(what.begin(), what.end()), services_.recordName));
      },
      services_.nativeTitles, services_.recordTimer);
  form_.SetTargetObserver(&*journal_);
}

bool Session::Start() {
  if (mode_ == IconMode::kNoIconNoTray) {
    Report(u"stampix: no system tray on this desktop; running as with /noicon");
  }
  if (!form_.Form_Load()) return false;
  started_ = true;
  // Only the one running instance, before its first tick.
  if (services_.records != nullptr) {
    const RecoveryReport report =
        RecoverCaptions(services_.form.windowText, *services_.records,
                        services_.form.clock.Locale(), services_.nativeTitles);
    for (std::u16string& line : RecoveryReportLines(report, services_.recordName)) {
      Report(std::move(line));
    }
    if (report.record) {
      earlierStamps_.emplace(*report.record, services_.form.clock.Locale());
      form_.SetEarlierStamps(&*earlierStamps_);
    }
  }
  TellWhereItRuns();
  return true;
}

bool Session::NothingStored() {
  // The show request is no option; the lists follow their counts, which
  // every save writes while a list holds anything.
  for (const SettingKeyInfo& key : kSettingKeys) {
    if (key.key == SettingKey::kShowNow || key.key == SettingKey::kRemoveList ||
        key.key == SettingKey::kSkipList || key.key == SettingKey::kLabelOnList ||
        key.key == SettingKey::kLabelOffList) {
      continue;
    }
    const std::optional<std::u16string> value = services_.form.settings.GetSetting(key.name, u"");
    if (!value || !value->empty()) return false;
  }
  return true;
}

void Session::TellWhereItRuns() {
  NoticeBoard& board = form_.Notices();
  const bool firstRun = form_.StoredOptionsRead() && NothingStored();
  if (mode_ == IconMode::kNoIconNoTray) {
    // Without an icon to find, every start says how to reach the options;
    // the window stands in for a notification only on the first: closing
    // it ends the program, so it must not greet every login.
    board.ShowWelcome(Welcome::kNoTrayOnDesktop, firstRun);
  } else if (firstRun && mode_ == IconMode::kIcon) {
    board.ShowWelcome(Welcome::kTrayIcon);
  } else if (firstRun) {
    // "/noicon" asks for no visible window: a notification or nothing.
    board.ShowWelcome(Welcome::kNoIconAsked, false);
  }
  if (!form_.StoredOptionsRead()) board.ShowFailure(Failure::kSettingsUnreadable);
}

void Session::ShutDown(UnloadMode unloadMode) {
  std::int16_t cancel = 0;
  form_.Form_QueryUnload(cancel, unloadMode);
}

bool Session::ClearRecord() { return journal_ ? journal_->Clear() : true; }

void Session::TrayHostAppeared() {
  if (!started_ || ended()) return;
  switch (mode_) {
    case IconMode::kNoIconAsked:
      break;
    case IconMode::kNoIconNoTray:
      // With the mode switched, a later appearance takes the kIcon branch and adds the icon again
      // instead of starting it a second time.
      mode_ = IconMode::kIcon;
      form_.StartShowingIcon();
      break;
    case IconMode::kIcon:
      form_.TrayRecreated();
      break;
  }
}

void Session::Report(std::u16string line) const {
  if (services_.report) services_.report(line);
}

}  // namespace stampix
