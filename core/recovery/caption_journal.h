#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/recovery/caption_record.h"
#include "core/recovery/caption_record_store.h"
#include "core/recovery/native_titles.h"
#include "core/tracker/target_observer.h"

namespace stampix {

// Keeps the caption record in step with the tracker. Only a new target or a
// new own caption of the target reaches the store, never a tick's stamp:
// the stamp is recognised later from the inputs instead.
class CaptionJournal final : public TargetObserver {
 public:
  using InputsSource = std::function<StampInputs()>;
  // Told once when the store starts failing, not on every later failure.
  using FailureSink = std::function<void(std::string_view what)>;

  // titles (not owned, may be null) adds each target's own title in the
  // binding's form to the record.
  CaptionJournal(CaptionRecordStore& store, InputsSource inputs, FailureSink failure = {},
                 NativeTitles* titles = nullptr);

  void TargetTaken(WindowHandle target, std::uint64_t identity,
                   const std::u16string& ownCaption) override;
  void OwnCaptionChanged(WindowHandle target, const std::u16string& ownCaption) override;
  void TargetReleased(WindowHandle target) override;

  // After the shut-down's restore nothing is left stamped. False when the
  // record could not be removed.
  bool Clear();

  // Writes and removals that reached the store so far.
  int storeCalls() const { return storeCalls_; }

 private:
  void Record(WindowHandle target, std::u16string_view ownCaption);
  void Outcome(bool ok, std::string_view what);

  CaptionRecordStore& store_;
  InputsSource inputs_;
  FailureSink failure_;
  NativeTitles* titles_;
  std::uint64_t identity_ = 0;
  std::string lastWritten_;  // empty: the store holds no record
  bool inStep_ = false;      // lastWritten_ is what the store holds
  bool failing_ = false;
  int storeCalls_ = 0;
};

}  // namespace stampix
