// Cost of one Timer1 tick through Form1 on fakes: the tracker's tick, the
// real composition of the default template and rule, and the show-request
// poll, which only an instance without tray icon pays for.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/sim/fake_form_host.h"
#include "platform/sim/fake_instance_check.h"
#include "platform/sim/fake_notify_area.h"
#include "platform/sim/fixed_surroundings.h"
#include "platform/sim/memory_settings_store.h"
#include "platform/sim/simulated_desktop.h"
#include "ui/form1.h"

namespace stampix {
namespace {

void BM_Form1Tick(benchmark::State& state) {
  const bool withIcon = state.range(0) != 0;
  SimulatedDesktop desktop;
  FixedSurroundings clock;
  MemorySettingsStore store;
  FakeNotifyArea tray;
  FakeFormHost host;
  FakeInstanceCheck instance;
  Form1 form(FormServices{desktop, clock, store, tray, host, instance,
                          withIcon ? IconMode::kIcon : IconMode::kNoIconAsked});
  if (!form.Form_Load()) state.SkipWithError("start-up handed off");
  desktop.SetForeground(desktop.AddWindow(u"Start page - Microsoft Internet Explorer"));
  form.Timer1_Timer();
  form.Timer1_Timer();
  const int readsBefore = store.counts().reads;
  for (auto _ : state) {
    form.Timer1_Timer();
  }
  state.counters["store reads/tick"] = benchmark::Counter(
      static_cast<double>(store.counts().reads - readsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Form1Tick)->ArgName("icon")->Arg(1)->Arg(0);

}  // namespace
}  // namespace stampix
