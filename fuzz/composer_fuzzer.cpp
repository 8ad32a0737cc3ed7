// Composes from fuzzed template, caption, rules, AM/PM option, directory and
// clock reading. The result never exceeds the composer's bound, and whenever
// no text can have been cut, the stamp pattern the crash recovery relies on
// recognises it.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/composer/caption_composer.h"
#include "core/composer/replace_all.h"
#include "core/composer/rules.h"
#include "core/recovery/stamp_pattern.h"
#include "fuzz/fuzz_text.h"
#include "platform/sim/fixed_surroundings.h"

namespace stampix {
namespace {

// True when no step of the composition can have reached the bound: the
// caption grows at most by a rule's replacement length per rule, and a
// template unit at most into the longest value a token can have.
bool NothingCut(const std::u16string& templateText, const std::u16string& caption,
                const std::vector<std::u16string>& rules, const std::u16string& directory) {
  constexpr std::size_t kLimit = kMaxComposedLength / 2;
  std::size_t cleaned = caption.size();
  for (const auto& entry : rules) {
    const Rule rule = ParseRule(entry);
    if (rule.find.empty()) continue;
    cleaned *= std::max<std::size_t>(1, rule.replacement.size());
    if (cleaned > kLimit) return false;
  }
  const std::size_t perUnit = std::max({std::size_t{16}, cleaned, directory.size()});
  return templateText.size() * perUnit <= kLimit;
}

}  // namespace
}  // namespace stampix

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace stampix;
  FuzzedDataProvider data(bytes, size);

  FixedSurroundings clock;
  const LocalDateTime now{.year = data.ConsumeIntegralInRange(1601, 9999),
                          .month = data.ConsumeIntegralInRange(1, 12),
                          .day = data.ConsumeIntegralInRange(1, 31),
                          .weekday = data.ConsumeIntegralInRange(0, 6),
                          .hour = data.ConsumeIntegralInRange(0, 23),
                          .minute = data.ConsumeIntegralInRange(0, 59),
                          .second = data.ConsumeIntegralInRange(0, 59),
                          .millisecond = data.ConsumeIntegralInRange(0, 999)};
  clock.SetNow(now);
  const bool ampm = data.ConsumeBool();

  std::vector<std::u16string> rules(data.ConsumeIntegralInRange<std::size_t>(0, 100));
  for (auto& rule : rules) rule = FuzzText(data, 6);
  const std::u16string directory = FuzzText(data, 6);
  clock.SetCurrentDirectory(directory);
  const std::u16string caption = FuzzText(data, 24);
  const std::u16string templateText = FuzzText(data, 4096);

  const std::u16string composed = ComposeCaption(
      {.templateText = templateText, .baseCaption = caption, .rules = &rules, .ampm = ampm}, clock);
  if (composed.size() > kMaxComposedLength) std::abort();

  if (NothingCut(templateText, caption, rules, directory)) {
    const StampInputs inputs{templateText, rules, ampm, directory};
    if (!StampPattern(inputs, caption, clock.Locale()).Matches(composed)) std::abort();
  }
  return 0;
}
