#include "core/recovery/caption_recovery.h"

#include <algorithm>

#include "core/recovery/caption_record.h"
#include "core/recovery/stamp_pattern.h"

namespace stampix {
namespace {

std::u16string ReadCaption(WindowText& windows, WindowHandle window) {
  const std::int32_t length = windows.GetWindowTextLength(window);
  if (length <= 0) return {};
  std::u16string caption = windows.GetWindowText(window, length + 1);
  // Without a NUL, find gives npos, the largest size_t, and min keeps the whole text; "ab", NUL,
  // "c" is cut to "ab".
  caption.resize(std::min(caption.find(u'\0'), caption.size()));
  return caption;
}

}  // namespace

RecoveryReport RecoverCaptions(WindowText& windows, CaptionRecordStore& store,
                               const LocaleTexts& locale, NativeTitles* titles) {
  RecoveryReport report;
  CaptionRecordStore::ReadResult read = store.Read();
  if (read.status == CaptionRecordStore::ReadStatus::kAbsent) return report;
  if (read.status == CaptionRecordStore::ReadStatus::kFailed) {
    // Keeping it lets a later start try again.
    report.outcome = RecoveryReport::Outcome::kUnreadable;
    report.cleared = false;
    return report;
  }

  std::optional<CaptionRecord> record = ParseCaptionRecord(read.bytes);
  if (!record) {
    report.outcome = RecoveryReport::Outcome::kJunk;
    report.cleared = store.Clear();
    return report;
  }

  report.outcome = RecoveryReport::Outcome::kRecovered;
  report.record = record;
  for (const StampedWindow& entry : record->windows) {
    const std::uint64_t identity = windows.WindowIdentity(entry.window);
    if (entry.window == 0 || identity == 0 || identity != entry.identity) {
      ++report.gone;
      continue;
    }
    const StampPattern stamp(record->inputs, entry.ownCaption, locale);
    if (!stamp.Matches(ReadCaption(windows, entry.window))) {
      ++report.changed;
      continue;
    }
    const bool restored =
        titles != nullptr && !entry.nativeTitle.empty()
            ? titles->RestoreTitleRecord(entry.window, entry.nativeTitle)
            : static_cast<bool>(windows.SetWindowText(entry.window, entry.ownCaption));
    if (restored) {
      ++report.restored;
    } else {
      ++report.writeFailed;
    }
  }
  report.cleared = store.Clear();
  return report;
}

}  // namespace stampix
