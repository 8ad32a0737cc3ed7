#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/tracker/title_tracker.h"
#include "platform/sim/simulated_desktop.h"

namespace stampix {

// A desktop, a tracker on it with a clock the test moves, and a stand-in
// for the composer that stamps "<base caption> - <time>".
class TrackerTest : public ::testing::Test {
 protected:
  void Tick() { tracker.Tick(fixString); }

  // Brings the window to the foreground and ticks until it is stamped.
  void StampWindow(WindowHandle window) {
    desktop.SetForeground(window);
    Tick();
    Tick();
  }

  int Writes() const { return desktop.Total().writes; }

  void Advance(std::chrono::milliseconds by) { now += by; }

  SimulatedDesktop desktop;
  FightGuard::Clock::time_point now{std::chrono::hours(1)};
  TitleTracker tracker{desktop, [this] { return now; }};
  std::u16string time = u"21:05:06";
  int compositions = 0;
  TitleTracker::FixStringFn fixString = [this](const std::u16string& base) {
    ++compositions;
    return base + u" - " + time;
  };
};

}  // namespace stampix
