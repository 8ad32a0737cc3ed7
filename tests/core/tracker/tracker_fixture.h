#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/tracker/title_tracker.h"
#include "platform/sim/simulated_desktop.h"

namespace stampix {

// A desktop, a tracker on it and a stand-in for the composer that stamps
// "<base caption> - <time>" (or nothing, for an empty template).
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

  SimulatedDesktop desktop;
  TitleTracker tracker{desktop};
  std::u16string time = u"21:05:06";
  bool emptyTemplate = false;
  int compositions = 0;
  TitleTracker::FixStringFn fixString = [this](const std::u16string& base) {
    ++compositions;
    return emptyTemplate ? std::u16string() : base + u" - " + time;
  };
};

}  // namespace stampix
