#pragma once

#include <chrono>
#include <functional>

namespace stampix {

// Lets the caption journal space its writes: a program that renames its
// window many times a second must not have the record rewritten as often.
// Implemented by a binding on its event loop; all calls and the callback
// are on the thread that runs the ticks (or under its lock).
class RecordWriteTimer {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~RecordWriteTimer() = default;

  virtual Clock::time_point Now() = 0;
  // Runs flush once, at `at` or soon after; replaces an earlier request.
  virtual void CallAt(Clock::time_point at, std::function<void()> flush) = 0;
  virtual void Cancel() = 0;
};

}  // namespace stampix
