#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/tracker/window_text.h"

namespace stampix {

// Top-level windows with captions, without a window system. Reads and
// writes through the WindowText calls are counted; the test-side setters
// and Caption() are not.
class SimulatedDesktop final : public WindowText {
 public:
  // What a window makes of a caption written into it.
  using Transform = std::function<std::u16string(const std::u16string& received)>;

  struct Counters {
    int lengthQueries = 0;
    int textReads = 0;
    int writes = 0;  // SetWindowText calls, refused ones included
  };

  // A new window with a fresh handle and identity.
  WindowHandle AddWindow(std::u16string caption);
  // A new window (fresh identity) behind a handle that names no window now;
  // throws std::invalid_argument for 0 or a handle in use.
  void AddWindowAt(WindowHandle handle, std::u16string caption);
  // Afterwards the handle names no window; a closed foreground leaves none.
  void CloseWindow(WindowHandle window);
  bool Exists(WindowHandle window) const;

  // Any value, also 0 or a handle that names no window.
  void SetForeground(WindowHandle window) { foreground_ = window; }

  // The window's own program sets its caption.
  void SetCaption(WindowHandle window, std::u16string caption);
  // The caption as seen from outside; empty for a handle that names no window.
  std::u16string Caption(WindowHandle window) const;

  // Off: WindowIdentity answers 0 (unknown) for every window.
  void SetReportsIdentities(bool reports) { reportsIdentities_ = reports; }

  // While refusing, a write changes nothing and SetWindowText answers
  // refusal (not kWritten).
  void SetRefusesWrites(WindowHandle window, bool refuses,
                        WriteOutcome refusal = WriteOutcome::kNotWritten);
  void SetTransform(WindowHandle window, Transform transform);
  // Runs after every length query, before the caller reads the text.
  void SetAfterLengthQuery(std::function<void(WindowHandle)> hook) {
    afterLengthQuery_ = std::move(hook);
  }

  // Runs after every write a window took, as its program would on seeing
  // its title change (a program that puts its own title back, say).
  void SetAfterWrite(std::function<void(WindowHandle)> hook) { afterWrite_ = std::move(hook); }

  // Zero for a handle that names no window.
  Counters CountersOf(WindowHandle window) const;
  // All calls, also those for handle 0 and closed handles.
  const Counters& Total() const { return total_; }
  int ForegroundQueries() const { return foregroundQueries_; }
  void ResetCounters();

  WindowHandle GetForegroundWindow() override;
  std::int32_t GetWindowTextLength(WindowHandle window) override;
  std::u16string GetWindowText(WindowHandle window, std::int32_t count) override;
  void ReadWindowText(WindowHandle window, std::int32_t count, std::u16string& text) override;
  WriteResult SetWindowText(WindowHandle window, const std::u16string& text) override;
  std::uint64_t WindowIdentity(WindowHandle window) override;

 private:
  struct Window {
    std::uint64_t identity = 0;
    std::u16string caption;
    std::optional<WriteOutcome> refusal;  // set: writes are refused so
    Transform transform;
    Counters counters;
  };

  Window* Find(WindowHandle window);
  const Window* Find(WindowHandle window) const;
  Window& Existing(WindowHandle window);

  std::map<WindowHandle, Window> windows_;
  WindowHandle foreground_ = 0;
  WindowHandle nextHandle_ = 0x10010;
  std::uint64_t nextIdentity_ = 1;
  std::function<void(WindowHandle)> afterLengthQuery_;
  std::function<void(WindowHandle)> afterWrite_;
  Counters total_;
  int foregroundQueries_ = 0;
  bool reportsIdentities_ = true;
};

}  // namespace stampix
