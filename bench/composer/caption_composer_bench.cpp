/*
 * Times ComposeCaption under a fixed clock, once with a short template and a single rule, and once
 * with a long caption, many tokens and a hundred rules. The inputs are built before the timed
 * loop, so only composing is measured.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/composer/caption_composer.h"
#include "platform/sim/fixed_surroundings.h"

namespace stampix {
namespace {

void BM_DefaultTemplateDefaultRule(benchmark::State& state) {
  FixedSurroundings clock;
  const std::vector<std::u16string> rules = {u" - Microsoft Internet Explorer"};
  const CompositionInput input{u"$c - $tt", u"Start page - Microsoft Internet Explorer", &rules,
                               false};
  for (auto _ : state) {
    std::u16string caption = ComposeCaption(input, clock);
    benchmark::DoNotOptimize(caption);
  }
}
BENCHMARK(BM_DefaultTemplateDefaultRule);

void BM_AllTokensLongCaption(benchmark::State& state) {
  FixedSurroundings clock;
  std::vector<std::u16string> rules;
  // i % 26 cycles the letter, so the 100 rules hold only 26 different texts, "rule A" to "rule Z".
  for (int i = 0; i < 100; ++i)
    rules.push_back(u"rule " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
  std::u16string caption;
  // The piece is 50 characters long, so the caption reaches 2500.
  for (int i = 0; i < 50; ++i) caption += u"A long window caption, part of a document title - ";
  const CompositionInput input{u"$c - $tt $t $ms $dd $di $dn $dm $dsm $dsy $ds $dy $d $p", caption,
                               &rules, true};
  for (auto _ : state) {
    std::u16string composed = ComposeCaption(input, clock);
    benchmark::DoNotOptimize(composed);
  }
}
BENCHMARK(BM_AllTokensLongCaption);

}  // namespace
}  // namespace stampix
