#pragma once

#include <optional>

#include "core/composer/surroundings.h"
#include "core/recovery/caption_record.h"
#include "core/recovery/caption_record_store.h"
#include "core/recovery/native_titles.h"
#include "core/tracker/window_text.h"

namespace stampix {

struct RecoveryReport {
  enum class Outcome {
    kNothingRecorded,
    kRecovered,   // every recorded window looked at; see the counts
    kUnreadable,  // the store failed to read; the record is kept
    kJunk,        // not a record; cleared
  } outcome = Outcome::kNothingRecorded;
  int restored = 0;
  int gone = 0;     // closed, or its handle now names another window
  int changed = 0;  // shows a caption we could not have written
  int writeFailed = 0;
  bool cleared = true;  // false when the record could not be removed
  // The record as read: windows may hand its stamps back later.
  std::optional<CaptionRecord> record = std::nullopt;
};

// Undoes the stamps a run that ended without its shut-down left behind. Runs
// once at start, before the first tick: a recorded window gets its own
// caption back only while it is still the same window and still shows a
// caption the recorded inputs could have composed from that own caption.
// A window recorded with its title in native form gets that back through
// titles (may be null), exactly; others get their own caption written.
RecoveryReport RecoverCaptions(WindowText& windows, CaptionRecordStore& store,
                               const LocaleTexts& locale, NativeTitles* titles = nullptr);

}  // namespace stampix
