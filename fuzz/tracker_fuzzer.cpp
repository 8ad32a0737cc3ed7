// Drives the tracker, with its caption journal, through a random desktop
// script: windows open, close, get retitled by their programs, take the
// focus, refuse writes, reappear behind a reused handle; ticks pass, the
// target is released, the template changes, and the process "crashes" and
// starts again with the crash recovery. After every step each window that is
// not the target shows exactly the caption its program last set.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "core/composer/caption_composer.h"
#include "core/recovery/caption_journal.h"
#include "core/recovery/caption_recovery.h"
#include "core/tracker/title_tracker.h"
#include "fuzz/fuzz_text.h"
#include "platform/sim/fixed_surroundings.h"
#include "platform/sim/simulated_desktop.h"

namespace stampix {
namespace {

class MemoryRecordStore final : public CaptionRecordStore {
 public:
  ReadResult Read() override {
    if (!bytes_) return {ReadStatus::kAbsent, {}};
    return {ReadStatus::kRead, *bytes_};
  }
  bool Write(std::string_view bytes) override {
    bytes_ = std::string(bytes);
    return true;
  }
  bool Clear() override {
    bytes_.reset();
    return true;
  }

 private:
  std::optional<std::string> bytes_;
};

// Long captions would make instrumented comparisons the main cost here.
bool Same(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

// What each window's own program last did to it.
struct ProgramView {
  std::u16string own;
  bool refuses = false;
  bool stuck = false;  // refused the restore of a stamp; keeps it until retitled
};

class Script {
 public:
  explicit Script(FuzzedDataProvider& data) : data_(data) {
    inputs_.templateText = FuzzText(data_, 8);
    inputs_.rules.resize(data_.ConsumeIntegralInRange<std::size_t>(0, 3));
    for (auto& rule : inputs_.rules) rule = FuzzText(data_, 4);
    inputs_.ampm = data_.ConsumeBool();
    inputs_.directory = u"/home/u";
    clock_.SetCurrentDirectory(inputs_.directory);
    Start();
  }

  void Run() {
    for (int step = 0; step < 200 && data_.remaining_bytes() > 0; ++step) {
      Step();
      Check();
    }
  }

 private:
  void Start() {
    journal_ = std::make_unique<CaptionJournal>(store_, [this] { return inputs_; });
    tracker_ = std::make_unique<TitleTracker>(desktop_);
    tracker_->SetTargetObserver(journal_.get());
  }

  WindowHandle PickWindow() {
    if (windows_.empty()) return 0;
    auto it = windows_.begin();
    std::advance(it, data_.ConsumeIntegralInRange<std::size_t>(0, windows_.size() - 1));
    return it->first;
  }

  std::u16string ProgramCaption() {
    // Rarely one too long for the tracker to read.
    if (data_.ConsumeIntegralInRange(0, 127) == 0) {
      return std::u16string(
          TitleTracker::kUnreadableCaptionLength + data_.ConsumeIntegralInRange(0, 2), u'x');
    }
    return FuzzPlainText(data_, 6);
  }

  void Tick() {
    now_.second += data_.ConsumeIntegralInRange(0, 3);
    if (now_.second >= 60) {
      now_.second -= 60;
      now_.minute = (now_.minute + 1) % 60;
    }
    clock_.SetNow(now_);
    tracker_->Tick([this](const std::u16string& base) {
      return ComposeCaption({.templateText = inputs_.templateText,
                             .baseCaption = base,
                             .rules = &inputs_.rules,
                             .ampm = inputs_.ampm},
                            clock_);
    });
  }

  void Step() {
    switch (data_.ConsumeIntegralInRange(0, 10)) {
      case 0:
        if (windows_.size() < 8) {
          const std::u16string caption = ProgramCaption();
          windows_[desktop_.AddWindow(caption)] = {caption};
        }
        break;
      case 1:
        if (const WindowHandle w = PickWindow()) {
          desktop_.CloseWindow(w);
          windows_.erase(w);
        }
        break;
      case 2:
        if (const WindowHandle w = PickWindow()) {
          const std::u16string caption = ProgramCaption();
          // Setting exactly the caption the tracker last wrote is
          // indistinguishable from its own stamp; skip that one case.
          if (w == tracker_->hWndTarget() && Same(caption, tracker_->NewCaption())) break;
          desktop_.SetCaption(w, caption);
          windows_[w].own = caption;
          windows_[w].stuck = false;
        }
        break;
      case 3: {
        const int which = data_.ConsumeIntegralInRange(0, 7);
        desktop_.SetForeground(which == 0 ? 0 : which == 1 ? 0x7777 : PickWindow());
        break;
      }
      case 4:
        if (const WindowHandle w = PickWindow()) {
          windows_[w].refuses = !windows_[w].refuses;
          desktop_.SetRefusesWrites(w, windows_[w].refuses);
        }
        break;
      case 5:
      case 6:
        for (int n = data_.ConsumeIntegralInRange(1, 4); n > 0; --n) Tick();
        break;
      case 7:
        tracker_->ReleaseTarget();
        break;
      case 8:
        if (const WindowHandle w = PickWindow()) {
          // The program ends and the handle comes back as another window.
          desktop_.CloseWindow(w);
          const std::u16string caption = ProgramCaption();
          desktop_.AddWindowAt(w, caption);
          windows_[w] = {caption};
        }
        break;
      case 9:
        // What the options window does on any template change.
        inputs_.templateText = FuzzText(data_, 8);
        tracker_->ReleaseTarget();
        break;
      case 10:
        Crash();
        break;
    }
  }

  void Crash() {
    // A caption the program set since the last tick may happen to have the
    // shape of our stamp; the recovery may then take it for one.
    const WindowHandle target = tracker_->hWndTarget();
    const std::u16string remembered = tracker_->OldCaption();
    const bool ambiguous = target != 0 && windows_.count(target) != 0 &&
                           !Same(desktop_.Caption(target), tracker_->NewCaption());
    tracker_.reset();
    journal_.reset();
    RecoverCaptions(desktop_, store_, clock_.Locale());
    Start();
    if (ambiguous && Same(desktop_.Caption(target), remembered)) windows_[target].stuck = true;
  }

  void Check() {
    for (auto& [window, view] : windows_) {
      if (window == tracker_->hWndTarget() || view.stuck) continue;
      if (Same(desktop_.Caption(window), view.own)) continue;
      if (view.refuses) {
        view.stuck = true;
        continue;
      }
      std::abort();
    }
  }

  FuzzedDataProvider& data_;
  StampInputs inputs_;
  LocalDateTime now_{
      .year = 2004, .month = 3, .day = 5, .weekday = 5, .hour = 21, .minute = 5, .second = 0};
  FixedSurroundings clock_;
  SimulatedDesktop desktop_;
  MemoryRecordStore store_;
  std::map<WindowHandle, ProgramView> windows_;
  std::unique_ptr<CaptionJournal> journal_;
  std::unique_ptr<TitleTracker> tracker_;
};

}  // namespace
}  // namespace stampix

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  stampix::Script(data).Run();
  return 0;
}
