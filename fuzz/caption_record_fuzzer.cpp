// Parses arbitrary bytes as a caption record, as the recovery does with
// whatever it finds in the store. A record that parses is written back byte
// for byte (one of the first version as the same record), and its stamp patterns can be built and
// matched.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/recovery/caption_record.h"
#include "core/recovery/stamp_pattern.h"
#include "platform/sim/fixed_surroundings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace stampix;
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  const std::optional<CaptionRecord> record = ParseCaptionRecord(input);
  if (!record) return 0;
  // A record of the first version comes back in the current one.
  const std::string again = SerializeCaptionRecord(*record);
  if (ParseCaptionRecord(again) != record) std::abort();
  if (input[7] != '\x01' && again != input) std::abort();
  if (record->inputs.rules.size() > kMaxRecordedRules ||
      record->windows.size() > kMaxRecordedWindows) {
    std::abort();
  }
  const LocaleTexts locale = EnglishLocaleTexts();
  for (const StampedWindow& window : record->windows) {
    const StampPattern pattern(record->inputs, window.ownCaption, locale);
    (void)pattern.Matches(window.ownCaption);
    (void)pattern.Matches(record->inputs.templateText);
  }
  return 0;
}
