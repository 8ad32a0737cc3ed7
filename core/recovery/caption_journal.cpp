#include "core/recovery/caption_journal.h"

#include <utility>

namespace stampix {

CaptionJournal::CaptionJournal(CaptionRecordStore& store, InputsSource inputs, FailureSink failure,
                               NativeTitles* titles, RecordWriteTimer* timer)
    : store_(store),
      inputs_(std::move(inputs)),
      failure_(std::move(failure)),
      titles_(titles),
      timer_(timer) {}

CaptionJournal::~CaptionJournal() {
  if (timer_ != nullptr) timer_->Cancel();
}

void CaptionJournal::TargetTaken(WindowHandle target, std::uint64_t identity,
                                 const std::u16string& ownCaption) {
  identity_ = identity;
  Record(target, ownCaption);
}

void CaptionJournal::OwnCaptionChanged(WindowHandle target, const std::u16string& ownCaption) {
  Record(target, ownCaption);
}

void CaptionJournal::TargetReleased(WindowHandle) {
  identity_ = 0;
  Clear();
}

void CaptionJournal::Record(WindowHandle target, std::u16string_view ownCaption) {
  // A window without a caption of its own is never stamped; one of unknown
  // identity could not be told from a stranger that got its handle.
  if (target == 0 || identity_ == 0 || ownCaption.empty()) {
    Clear();
    return;
  }
  CaptionRecord record{
      .inputs = inputs_(),
      .windows = {{target, identity_, std::u16string(ownCaption),
                   titles_ != nullptr ? titles_->OwnTitleRecord(target) : std::string()}}};
  std::string bytes = SerializeCaptionRecord(record);
  if (inStep_ && bytes == lastWritten_) {
    DropPending();
    return;
  }
  const bool sameWindow = writtenTarget_ == target && writtenIdentity_ == identity_;
  if (timer_ == nullptr || !sameWindow || !lastWrite_) {
    DropPending();
    Write(target, std::move(bytes));
    return;
  }
  const RecordWriteTimer::Clock::time_point due = *lastWrite_ + kWriteSpacing;
  if (timer_->Now() >= due) {
    DropPending();
    Write(target, std::move(bytes));
    return;
  }
  const bool flushAsked = pending_.has_value();
  pending_ = std::move(bytes);
  if (!flushAsked) timer_->CallAt(due, [this] { Flush(); });
}

void CaptionJournal::Write(WindowHandle target, std::string bytes) {
  ++storeCalls_;
  // A failed write counts for the spacing too: a failing store is not
  // retried on every rename.
  writtenTarget_ = target;
  writtenIdentity_ = identity_;
  if (timer_ != nullptr) lastWrite_ = timer_->Now();
  inStep_ = store_.Write(bytes);
  lastWritten_ = inStep_ ? std::move(bytes) : std::string();
  Outcome(inStep_, "could not write the caption record");
}

void CaptionJournal::Flush() {
  if (!pending_) return;
  std::string bytes = std::move(*pending_);
  DropPending();
  Write(writtenTarget_, std::move(bytes));
}

void CaptionJournal::DropPending() {
  if (!pending_) return;
  pending_.reset();
  if (timer_ != nullptr) timer_->Cancel();
}

bool CaptionJournal::Clear() {
  DropPending();
  writtenTarget_ = 0;
  writtenIdentity_ = 0;
  lastWrite_.reset();
  if (inStep_ && lastWritten_.empty()) return true;
  ++storeCalls_;
  inStep_ = store_.Clear();
  lastWritten_.clear();
  Outcome(inStep_, "could not remove the caption record");
  return inStep_;
}

void CaptionJournal::Outcome(bool ok, std::string_view what) {
  if (!ok && !failing_ && failure_) failure_(what);
  // A success resets this, so the next run of failures is reported once again.
  failing_ = !ok;
}

}  // namespace stampix
