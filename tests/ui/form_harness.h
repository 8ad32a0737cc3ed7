#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/sim/call_log.h"
#include "platform/sim/fake_form_host.h"
#include "platform/sim/fake_instance_check.h"
#include "platform/sim/fake_notify_area.h"
#include "platform/sim/fixed_surroundings.h"
#include "platform/sim/memory_settings_store.h"
#include "platform/sim/recording_form_view.h"
#include "platform/sim/simulated_desktop.h"
#include "ui/form1.h"
#include "ui/icon_switch.h"

namespace stampix::testing {

// Forwards to a store and notes each write-side call in a log shared with the
// other fakes, so that tests can check the order of steps across services.
class LoggedStore final : public SettingsStore {
 public:
  LoggedStore(SettingsStore& inner, CallLog& log) : inner_(inner), log_(log) {}
  std::optional<std::u16string> GetSetting(std::u16string_view key,
                                           std::u16string_view defaultValue) override {
    return inner_.GetSetting(key, defaultValue);
  }
  bool SaveSetting(std::u16string_view key, std::u16string_view value) override {
    // Logged before the call is forwarded, so the entry stands even if the store returns false.
    log_.Add("store.save");
    return inner_.SaveSetting(key, value);
  }
  bool DeleteSetting(std::u16string_view key) override {
    log_.Add("store.delete");
    return inner_.DeleteSetting(key);
  }
  bool DeleteSection() override {
    log_.Add("store.deletesection");
    return inner_.DeleteSection();
  }
  bool ReplaceSection(const SettingEntries& entries) override {
    log_.Add("store.replace");
    // The hook is emptied before it runs, so a ReplaceSection made from inside it does not run it
    // again. It comes before the inner call, so it still finds the old section in place.
    if (duringReplace) std::exchange(duringReplace, nullptr)();
    return inner_.ReplaceSection(entries);
  }

  // Run once inside the next ReplaceSection, as something arriving in the
  // middle of a save would.
  std::function<void()> duringReplace;

 private:
  SettingsStore& inner_;
  CallLog& log_;
};

// The same for caption writes.
class LoggedWindowText final : public WindowText {
 public:
  LoggedWindowText(WindowText& inner, CallLog& log) : inner_(inner), log_(log) {}
  WindowHandle GetForegroundWindow() override { return inner_.GetForegroundWindow(); }
  std::int32_t GetWindowTextLength(WindowHandle w) override {
    return inner_.GetWindowTextLength(w);
  }
  std::u16string GetWindowText(WindowHandle w, std::int32_t count) override {
    return inner_.GetWindowText(w, count);
  }
  void ReadWindowText(WindowHandle w, std::int32_t count, std::u16string& text) override {
    inner_.ReadWindowText(w, count, text);
  }
  WriteResult SetWindowText(WindowHandle w, const std::u16string& text) override {
    log_.Add("window.settext");
    return inner_.SetWindowText(w, text);
  }
  std::uint64_t WindowIdentity(WindowHandle w) override { return inner_.WindowIdentity(w); }

 private:
  WindowText& inner_;
  CallLog& log_;
};

struct HarnessOptions {
  std::u16string commandLine;
  bool anotherInstanceRunning = false;
  MemorySettingsStore* sharedStore = nullptr;  // null: a store of its own
  TargetObserver* targetObserver = nullptr;
  ProgramNames* programNames = nullptr;
  NameCase programNameCase = NameCase::kSensitive;
  Autostart* autostart = nullptr;
  TitleBars* titleBars = nullptr;
  // The tracker's steady clock; empty: the real one.
  std::function<std::chrono::steady_clock::time_point()> steadyClock = {};
};

// One "process": a Form1 over fakes of every service.
struct FormHarness {
  explicit FormHarness(HarnessOptions options = {})
      : ownStore(),
        memory(options.sharedStore != nullptr ? *options.sharedStore : ownStore),
        store(memory, log),
        windows(desktop, log),
        tray(&log),
        host(&log),
        instance(options.anotherInstanceRunning),
        form(std::make_unique<Form1>(FormServices{
            .windowText = windows,
            .clock = clock,
            .settings = store,
            .notifyArea = tray,
            .host = host,
            .instanceCheck = instance,
            .iconMode = ShowIconFor(options.commandLine) ? IconMode::kIcon : IconMode::kNoIconAsked,
            .decimalSeparator = u".",
            .view = &view,
            .programNames = options.programNames,
            .programNameCase = options.programNameCase,
            .titleBars = options.titleBars,
            .autostart = options.autostart,
            .steadyClock = options.steadyClock})) {
    form->SetTargetObserver(options.targetObserver);
  }

  // The same second ticks on unless a test moves the clock.
  void Tick() { form->Timer1_Timer(); }

  void Click(TrayClick click) { form->Msghook1_Message(click); }

  CallLog log;
  // Built even when a shared store is given; memory then refers to the other one and this stays
  // unused.
  MemorySettingsStore ownStore;
  MemorySettingsStore& memory;
  LoggedStore store;
  SimulatedDesktop desktop;
  LoggedWindowText windows;
  FixedSurroundings clock;
  FakeNotifyArea tray;
  FakeFormHost host;
  FakeInstanceCheck instance;
  RecordingFormView view;
  // Last, so that it is destroyed first, while the fakes it refers to still exist.
  std::unique_ptr<Form1> form;
};

}  // namespace stampix::testing
