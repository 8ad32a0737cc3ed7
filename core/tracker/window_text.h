#pragma once

#include <cstdint>
#include <string>

namespace stampix {

// Opaque window handle, compared for equality only; 0 names no window.
using WindowHandle = std::uint32_t;

// How a caption write went.
enum class WriteOutcome {
  kWritten,
  // Not this time (a busy window, the program renamed its window meanwhile):
  // worth trying again later.
  kNotWritten,
  // The window answered that it takes no caption from outside.
  kRefused,
  // The system refused the write: the window's program runs with more rights
  // than ours (on Windows, an elevated program behind UIPI).
  kAccessDenied,
  kWindowGone,
};

// The outcome of SetWindowText; tests as true only for a write that happened.
struct WriteResult {
  constexpr WriteResult(WriteOutcome what) : outcome(what) {}  // NOLINT: implicit on purpose
  explicit constexpr operator bool() const { return outcome == WriteOutcome::kWritten; }
  bool operator==(const WriteResult&) const = default;

  WriteOutcome outcome;
};

// The window-text calls the tracker needs. Captions travel as UTF-16 end to
// end so that a restore gives back exactly the text the window had.
class WindowText {
 public:
  virtual ~WindowText() = default;

  // The window now in the foreground; 0 when there is none.
  virtual WindowHandle GetForegroundWindow() = 0;

  // Length of the caption in UTF-16 units; 0 for no caption, for handle 0
  // and for a handle that names no window.
  virtual std::int32_t GetWindowTextLength(WindowHandle window) = 0;

  // At most count - 1 units of the caption (count is the buffer size in units
  // including the terminator); empty for count <= 0, handle 0 or a stale handle.
  virtual std::u16string GetWindowText(WindowHandle window, std::int32_t count) = 0;

  // GetWindowText into the caller's string, so that a caller reading the
  // same caption every tick can reuse its storage. Bindings that can fill
  // it without a temporary override this.
  virtual void ReadWindowText(WindowHandle window, std::int32_t count, std::u16string& text) {
    text = GetWindowText(window, count);
  }

  // Makes text the window's caption; nothing happens for handle 0 or a stale
  // handle (kWindowGone).
  virtual WriteResult SetWindowText(WindowHandle window, const std::u16string& text) = 0;

  // Identity of the window behind a handle (owning process and thread on
  // Windows, where handles are reused); 0 when unknown or stale. Two equal
  // non-zero identities for one handle mean the same window.
  virtual std::uint64_t WindowIdentity(WindowHandle window) { return window; }
};

}  // namespace stampix
