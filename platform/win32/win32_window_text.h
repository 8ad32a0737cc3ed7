#pragma once

#include <cstdint>
#include <string>

#include "core/tracker/window_text.h"
#include "platform/win32/late_caption_writer.h"

namespace stampix::win32 {

// What a WM_SETTEXT sent with SendMessageTimeoutW came to: delivered is its
// result, accepted the window's answer, lastError GetLastError() right after
// it, windowExists IsWindow() then. ERROR_ACCESS_DENIED is UIPI: the window
// belongs to a program of a higher integrity level.
WriteOutcome SentTextOutcome(bool delivered, bool accepted, unsigned long lastError,
                             bool windowExists);

// Captions of top-level windows through the W calls. Writes into another
// process's window go through SendMessageTimeoutW, so a program that stopped
// pumping messages costs a tick at most and never freezes ours; what it could
// not take then is delivered later by the LateCaptionWriter.
class Win32WindowText final : public WindowText {
 public:
  // How long a write into another process's window may wait for it.
  static constexpr unsigned kWriteTimeoutMs = 200;

  WindowHandle GetForegroundWindow() override;
  std::int32_t GetWindowTextLength(WindowHandle window) override;
  std::u16string GetWindowText(WindowHandle window, std::int32_t count) override;
  void ReadWindowText(WindowHandle window, std::int32_t count, std::u16string& text) override;
  WriteResult SetWindowText(WindowHandle window, const std::u16string& text) override;
  std::uint64_t WindowIdentity(WindowHandle window) override;

  // Gives writes still waiting for a busy window up to timeout to land.
  bool FinishLateWrites(std::chrono::milliseconds timeout) { return late_.Drain(timeout); }

 private:
  LateCaptionWriter late_;
};

}  // namespace stampix::win32
