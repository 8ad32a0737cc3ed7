#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/win32/windows_api.h"

namespace stampix::win32 {

// Delivers captions to windows whose program was too busy to take them.
// A WM_SETTEXT that times out is cancelled by the system if the program had
// not picked it up yet, so without this a hung window would keep its stamp
// after the restore. A thread of its own retries until the window takes the
// text or goes away; only the latest text per window is kept.
class LateCaptionWriter {
 public:
  LateCaptionWriter();
  ~LateCaptionWriter();
  LateCaptionWriter(const LateCaptionWriter&) = delete;
  LateCaptionWriter& operator=(const LateCaptionWriter&) = delete;

  // Text for window once it answers again; replaces any text still waiting.
  void Deliver(HWND window, std::wstring text);
  // A newer write is about to go to window directly: drop what waits for it.
  void Forget(HWND window);
  // The text still waiting for window, which is what it will show.
  bool Waiting(HWND window, std::wstring& text);
  // Waits up to timeout for every waiting text to be delivered or given up.
  // Returns whether nothing is left.
  bool Drain(std::chrono::milliseconds timeout);

 private:
  struct Pending {
    std::wstring text;
    std::uint64_t generation = 0;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<HWND, Pending> pending_;
  std::uint64_t nextGeneration_ = 1;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace stampix::win32
