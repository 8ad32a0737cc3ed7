#include "core/recovery/recorded_stamps.h"

namespace stampix {

RecordedStamps::RecordedStamps(const CaptionRecord& record, const LocaleTexts& locale) {
  for (const StampedWindow& window : record.windows) {
    if (window.window == 0 || window.identity == 0) continue;
    entries_.push_back(Entry{window.window, window.identity, window.ownCaption,
                             StampPattern(record.inputs, window.ownCaption, locale)});
  }
}

std::optional<std::u16string> RecordedStamps::OwnCaptionBehind(WindowHandle window,
                                                               std::uint64_t identity,
                                                               std::u16string_view caption) const {
  for (const Entry& entry : entries_) {
    // Only the very window the record names: a handle may name another now.
    if (entry.window != window || entry.identity != identity) continue;
    // The own caption itself is no stamp (a template of "$c" alone).
    if (caption == entry.ownCaption) return std::nullopt;
    if (entry.pattern.Matches(caption)) return entry.ownCaption;
  }
  return std::nullopt;
}

}  // namespace stampix
