#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/recovery/caption_journal.h"
#include "core/recovery/caption_recovery.h"
#include "core/recovery/recorded_stamps.h"
#include "platform/binding.h"
#include "ui/form1.h"

namespace stampix {

// One line for the user, without its newline; the binding writes it where
// its platform shows a program's messages (stderr, the console).
using ReportSink = std::function<void(std::u16string_view line)>;

// Everything a binding builds for one run. The references must outlive the
// Session.
struct SessionServices {
  // What Form1 talks to; the session sets its icon mode.
  FormServices form;
  // The argument text of this launch, without the program's own path.
  std::u16string commandLine{};
  // Where the caption record is kept; null where none can be (the binding
  // says why).
  CaptionRecordStore* records = nullptr;
  // Spaces the record's writes (see CaptionJournal); null: each change is
  // written at once.
  RecordWriteTimer* recordTimer = nullptr;
  // How the messages name the record (its path); empty to name none.
  std::u16string recordName{};
  // Whether a notification area exists at start.
  bool trayAvailable = true;
  ReportSink report{};
  // Where titles carry more than their text (X11), the binding that keeps
  // and restores them exactly; null elsewhere.
  NativeTitles* nativeTitles = nullptr;
};

// The lines that tell the user what the start-up repair did; none when
// there was nothing to repair.
std::vector<std::u16string> RecoveryReportLines(const RecoveryReport& report,
                                                std::u16string_view recordName);

// The program's life on any desktop, from start to the removal of the
// caption record. A binding builds the platform services, binds its window
// and tray to form(), then:
//   if (!session.Start()) return 0;   // a second launch
//   run the event loop; every way out calls ShutDown (or a Form1 handler
//   that ends in Form_QueryUnload);
//   session.ClearRecord() once the target's caption is surely back.
class Session {
 public:
  explicit Session(SessionServices services);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Form1& form() { return form_; }
  IconMode iconMode() const { return mode_; }

  // Form_Load, then, for the one running instance only, the repair of the
  // stamps a killed run left behind, reported, all before the first tick;
  // last the notices: where Stampix runs (on a first start, and on every
  // start without a tray) and options that could not be read.
  // Returns false for a second launch, which has left its show request and
  // must end now with exit code 0.
  bool Start();

  // Any request to end (close, signal, end of the desktop session, lost
  // display): the shut-down runs once however many ask.
  void ShutDown(UnloadMode unloadMode);
  bool ended() const { return form_.Unloaded(); }
  // The caption journal Form1 reports its targets to; null without a record.
  // A binding that watches the targets too puts itself in between.
  TargetObserver* journal() { return journal_ ? &*journal_ : nullptr; }

  // After the shut-down has given the target its own caption back: nothing
  // is left stamped, so the record goes. False when it could not be removed.
  bool ClearRecord();

  // A notification area appeared after start (or was made anew): an
  // instance without icon only for want of one starts showing it; one that
  // shows its icon adds it again. "/noicon" stays without.
  void TrayHostAppeared();

 private:
  void Report(std::u16string line) const;
  // True when no run has saved options yet; false also when the store fails.
  bool NothingStored();
  void TellWhereItRuns();

  SessionServices services_;
  IconMode mode_;
  bool started_ = false;
  Form1 form_;
  std::optional<CaptionJournal> journal_;
  std::optional<RecordedStamps> earlierStamps_;
};

}  // namespace stampix
