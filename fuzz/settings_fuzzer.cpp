// Starts the options window on a settings store holding anything at all:
// any keys, any values, reads that may fail. The options that come out lie
// in their ranges, a stored template comes through unchanged, and saving
// them and starting again gives the same options.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_text.h"
#include "platform/sim/fake_form_host.h"
#include "platform/sim/fake_instance_check.h"
#include "platform/sim/fake_notify_area.h"
#include "platform/sim/fixed_surroundings.h"
#include "platform/sim/memory_settings_store.h"
#include "platform/sim/simulated_desktop.h"
#include "ui/form1.h"

namespace stampix {
namespace {

// Fragments to be joined into numbers, near-numbers and booleans: "-" and "2.5" make "-2.5", "1",
// "e" and "5" make "1e5".
constexpr std::array<std::u16string_view, 24> kValuePieces = {
    u"0",    u"1",   u"2",   u"5",   u"9",     u"100",   u"101",  u"-1",
    u"-",    u"+",   u".",   u"e",   u" ",     u"\t",    u"true", u"TRUE",
    u"True", u"abc", u"2.5", u"3.5", u"32767", u"99999", u"0x1F", u"\0"};

// Half the values are free text, the rest up to six joined fragments; drawing none gives an empty
// value.
std::u16string FuzzValue(FuzzedDataProvider& data) {
  if (data.ConsumeBool()) return FuzzText(data, 12);
  std::u16string value;
  for (auto n = data.ConsumeIntegralInRange(0, 6); n > 0; --n) {
    value.append(
        kValuePieces[data.ConsumeIntegralInRange<std::size_t>(0, kValuePieces.size() - 1)]);
  }
  return value;
}

std::u16string FuzzKey(FuzzedDataProvider& data) {
  switch (data.ConsumeIntegralInRange(0, 6)) {
    case 0:
      return u"Format";
    case 1:
      return u"AMPM";
    case 2:
      return u"Speed";
    case 3:
      return u"RemoveCount";
    case 4:
      return u"ShowNow";
    case 5: {
      // Runs past 100, the most rules StartAndCheck accepts, so that entries beyond the limit
      // occur too.
      const std::string n = std::to_string(data.ConsumeIntegralInRange(0, 130));
      return u"RemoveList" + std::u16string(n.begin(), n.end());
    }
    default:
      return FuzzText(data, 3);
  }
}

// The defaulted comparison covers each field, so a field added here also joins the check between
// the two runs.
struct Options {
  std::u16string format;
  int ampm;
  std::vector<std::u16string> rules;
  std::int32_t interval;
  bool operator==(const Options&) const = default;
};

// A whole run of the program on store: start-up, check, shut-down.
template <typename Check>
void StartAndCheck(MemorySettingsStore& store, Check check) {
  SimulatedDesktop desktop;
  FixedSurroundings clock;
  FakeNotifyArea tray;
  FakeFormHost host;
  FakeInstanceCheck instance(false);
  Form1 form(
      FormServices{desktop, clock, store, tray, host, instance, IconMode::kNoIconAsked, u"."});
  if (!form.Form_Load()) std::abort();
  const Options options{form.FormatText(), form.AmPmValue(), form.RuleEntries(),
                        form.TimerInterval()};
  if (options.rules.size() > 100) std::abort();
  if (options.interval < 1 || options.interval > 2000) std::abort();
  if (options.ampm != 0 && options.ampm != 1) std::abort();
  check(options);
  std::int16_t cancel = 0;
  form.Form_QueryUnload(cancel, UnloadMode::kControlMenu);
  if (!host.ended()) std::abort();
}

}  // namespace
}  // namespace stampix

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace stampix;
  FuzzedDataProvider data(bytes, size);
  MemorySettingsStore store;
  const bool failReads = data.ConsumeIntegralInRange(0, 15) == 0;
  for (auto n = data.ConsumeIntegralInRange(0, 140); n > 0 && data.remaining_bytes() > 0; --n) {
    std::u16string key = FuzzKey(data);
    store.Put(std::move(key), FuzzValue(data));
  }
  const std::optional<std::u16string> storedFormat = store.Peek(u"Format");
  const auto stored = store.Values();
  store.FailReads(failReads);

  Options first;
  StartAndCheck(store, [&](const Options& options) {
    const std::u16string expected = !failReads && storedFormat ? *storedFormat : u"$c - $tt";
    if (options.format != expected) std::abort();
    first = options;
  });
  // Options that could not be read are left on disk as they were, not
  // overwritten by the defaults the run fell back to.
  if (failReads) {
    if (store.Values() != stored) std::abort();
    return 0;
  }
  // What the end saved, the next start reads back.
  StartAndCheck(store, [&](const Options& options) {
    if (!(options == first)) std::abort();
  });
  return 0;
}
