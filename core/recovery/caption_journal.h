#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/recovery/caption_record.h"
#include "core/recovery/caption_record_store.h"
#include "core/recovery/native_titles.h"
#include "core/recovery/record_write_timer.h"
#include "core/tracker/target_observer.h"

namespace stampix {

// Keeps the caption record in step with the tracker. Only a new target or a
// new own caption of the target reaches the store, never a tick's stamp:
// the stamp is recognised later from the inputs instead.
//
// With a write timer, a new own caption of the same window is written at
// most once per kWriteSpacing (the latest one, when the spacing is over);
// a new window is written at once, so that a kill right after its first
// stamp is still mended.
class CaptionJournal final : public TargetObserver {
 public:
  static constexpr std::chrono::milliseconds kWriteSpacing{300};

  using InputsSource = std::function<StampInputs()>;
  // Told once when the store starts failing, not on every later failure.
  using FailureSink = std::function<void(std::string_view what)>;

  // titles (not owned, may be null) adds each target's own title in the
  // binding's form to the record. timer (not owned, may be null: every
  // change written at once) spaces the writes; it must outlive the journal.
  CaptionJournal(CaptionRecordStore& store, InputsSource inputs, FailureSink failure = {},
                 NativeTitles* titles = nullptr, RecordWriteTimer* timer = nullptr);
  ~CaptionJournal() override;
  CaptionJournal(const CaptionJournal&) = delete;
  CaptionJournal& operator=(const CaptionJournal&) = delete;

  void TargetTaken(WindowHandle target, std::uint64_t identity,
                   const std::u16string& ownCaption) override;
  void OwnCaptionChanged(WindowHandle target, const std::u16string& ownCaption) override;
  void TargetReleased(WindowHandle target) override;

  // After the shut-down's restore nothing is left stamped. False when the
  // record could not be removed.
  bool Clear();

  // Writes a change still held back by the spacing now (before anything
  // that relies on the record being current).
  void Flush();
  bool pending() const { return pending_.has_value(); }

  // Writes and removals that reached the store so far.
  int storeCalls() const { return storeCalls_; }

 private:
  void Record(WindowHandle target, std::u16string_view ownCaption);
  void Write(WindowHandle target, std::string bytes);
  void DropPending();
  void Outcome(bool ok, std::string_view what);

  CaptionRecordStore& store_;
  InputsSource inputs_;
  FailureSink failure_;
  NativeTitles* titles_;
  RecordWriteTimer* timer_;
  std::uint64_t identity_ = 0;
  // The window the store's record names (0: none), to tell a new one.
  WindowHandle writtenTarget_ = 0;
  std::uint64_t writtenIdentity_ = 0;
  std::optional<RecordWriteTimer::Clock::time_point> lastWrite_;
  std::optional<std::string> pending_;  // held back by the spacing
  std::string lastWritten_;             // empty: the store holds no record
  bool inStep_ = false;                 // lastWritten_ is what the store holds
  bool failing_ = false;
  int storeCalls_ = 0;
};

}  // namespace stampix
