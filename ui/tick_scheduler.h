#pragma once

#include <chrono>
#include <functional>

#include "core/composer/surroundings.h"
#include "core/tracker/target_observer.h"
#include "platform/wake_timer.h"
#include "ui/form_view.h"

namespace stampix {

class Form1;

// How long after the reading `now` the tick for a caption change due
// untilChange after it runs: at the first step of the interval grid at or
// after the change. The grid starts again at every whole second for
// intervals up to a second, else at every whole minute, so that at 250 ms
// "$tt" moves on the second and "$ms" every quarter second from it.
std::chrono::milliseconds OnIntervalGrid(std::chrono::milliseconds untilChange,
                                         const LocalDateTime& now, int intervalMs);

// Decides when Form1's ticks run; what a tick does is Timer1_Timer's
// business and unchanged. A tick runs at once when the desktop reports
// something a tick acts on, and again at once after a tick that only took a
// new target (so that it is stamped right away); otherwise at the instants
// when the composed caption would change, with the interval as the finest
// step, and no clock tick at all for a caption without time or date. Where
// the desktop misses events, a safety tick runs at every interval step.
//
// Binding, instead of a periodic native timer:
//   FormView::SetTimer                   TimerChanged()
//   the WakeTimer's wake-up              Wake()
//   the foreground window changed, the   Wake() where no Form1 handler can be
//   target's caption changed or it was   running, Notice() otherwise
//   destroyed; a show request may wait
//   the desktop gained or lost the       SetSafetyTick(missing)
//   events above
class TickScheduler {
 public:
  // running: false once the program ends, after which no tick runs.
  TickScheduler(Form1& form, WakeTimer& timer, std::function<bool()> running);

  void TimerChanged();
  // A tick at once, through the event loop (or right after the tick that
  // is running).
  void Notice();
  // Runs the due tick(s) and sets the timer for the next.
  void Wake();
  void SetSafetyTick(bool needed);

  // Ticks run so far (for tests and benchmarks).
  long long ticks() const { return ticks_; }

 private:
  void ArmAfter(const WallReading& reading);

  Form1& form_;
  WakeTimer& timer_;
  std::function<bool()> running_;
  bool safetyTick_ = false;
  bool inTick_ = false;
  bool again_ = false;
  long long ticks_ = 0;
};

// Passes the tracker's reports on to another observer (may be null) and
// asks the scheduler for a tick whenever a target is given up: after a
// template, option or rule change, the window is taken and stamped anew at
// once instead of at the next clock instant.
class ReleaseTicks final : public TargetObserver {
 public:
  explicit ReleaseTicks(TargetObserver* inner) : inner_(inner) {}
  void SetScheduler(TickScheduler* scheduler) { scheduler_ = scheduler; }

  void TargetTaken(WindowHandle target, std::uint64_t identity,
                   const std::u16string& ownCaption) override;
  void OwnCaptionChanged(WindowHandle target, const std::u16string& ownCaption) override;
  void TargetReleased(WindowHandle target) override;

 private:
  TargetObserver* inner_;
  TickScheduler* scheduler_ = nullptr;
};

// Stands between Form1 and the front end's view: SetTimer goes to
// the scheduler, which takes the place of the native periodic timer; every
// other part goes on to the view.
class SchedulingView final : public FormView {
 public:
  explicit SchedulingView(FormView& inner) : inner_(inner) {}
  void SetScheduler(TickScheduler* scheduler) { scheduler_ = scheduler; }
  void SetPresets(std::span<const std::u16string_view> presets) override {
    inner_.SetPresets(presets);
  }
  void SetVersionLabel(const std::u16string& label) override { inner_.SetVersionLabel(label); }
  void SetTemplateText(const std::u16string& text) override { inner_.SetTemplateText(text); }
  void SetAmPm(int value) override { inner_.SetAmPm(value); }
  void SetRuleList(std::span<const std::u16string> entries, int selection) override {
    inner_.SetRuleList(entries, selection);
  }
  void SetRuleInput(const std::u16string& text) override { inner_.SetRuleInput(text); }
  void SetRuleButtons(const RuleButtonStates& states) override { inner_.SetRuleButtons(states); }
  void SetSpeed(float barWidth, const std::u16string& readout) override {
    inner_.SetSpeed(barWidth, readout);
  }
  void SetTimer(bool enabled, std::int32_t intervalMs) override;
  void SetMenuCheck(bool checked) override { inner_.SetMenuCheck(checked); }
  void SetSkippedPrograms(const std::u16string& note) override { inner_.SetSkippedPrograms(note); }

 private:
  FormView& inner_;
  TickScheduler* scheduler_ = nullptr;
};

}  // namespace stampix
