#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/win32/native_handles.h"
#include "platform/win32/title_label_rule.h"

namespace stampix::win32 {

// What the label shows and where: the window it goes over, read on the UI
// thread; sized and placed on the label's own.
struct TimeLabelRequest {
  HWND target = nullptr;  // its owner; none: no label
  bool shown = false;
  UINT dpi = USER_DEFAULT_SCREEN_DPI;
  LabelPlacementInput placement;  // its label size left empty
  std::u16string text;
};

// The label window on a thread of its own with a small message loop. A
// window owned by another thread's window shares input processing with
// that thread: a program that hangs then holds up only this thread, never
// the options window or the tray. The UI thread only posts to it; the
// latest request wins.
class TimeLabelThread {
 public:
  explicit TimeLabelThread(HINSTANCE module);
  // Ends the thread, the label with it, waiting a little: one stuck behind
  // a hung program is left to the process's end.
  ~TimeLabelThread();
  TimeLabelThread(const TimeLabelThread&) = delete;
  TimeLabelThread& operator=(const TimeLabelThread&) = delete;

  // False when the thread could not be started: no label then.
  bool running() const { return thread_ != nullptr; }
  void Request(TimeLabelRequest request);

  struct Shared;  // between both threads; outlives this where the thread does

 private:
  std::shared_ptr<Shared> shared_;
  UniqueKernelHandle thread_;
  DWORD threadId_ = 0;
};

}  // namespace stampix::win32
