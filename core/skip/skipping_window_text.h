#pragma once

#include <cstdint>
#include <string>

#include "core/skip/program_names.h"
#include "core/skip/skip_list.h"
#include "core/tracker/window_text.h"

namespace stampix {

// The window text the tracker works through. A window of a skipped program
// in front reads as no foreground window: it is never written, and the
// window stamped before it gets its own caption back as usual. Everything
// else passes through unchanged.
class SkippingWindowText final : public WindowText {
 public:
  // The references must outlive this object.
  SkippingWindowText(WindowText& windows, ProgramNames& names, const SkipList& skipped)
      : windows_(windows), names_(names), skipped_(skipped) {}

  WindowHandle GetForegroundWindow() override;
  std::int32_t GetWindowTextLength(WindowHandle window) override {
    return windows_.GetWindowTextLength(window);
  }
  std::u16string GetWindowText(WindowHandle window, std::int32_t count) override {
    return windows_.GetWindowText(window, count);
  }
  void ReadWindowText(WindowHandle window, std::int32_t count, std::u16string& text) override {
    windows_.ReadWindowText(window, count, text);
  }
  WriteResult SetWindowText(WindowHandle window, const std::u16string& text) override {
    return windows_.SetWindowText(window, text);
  }
  std::uint64_t WindowIdentity(WindowHandle window) override {
    return windows_.WindowIdentity(window);
  }

  // The program of the window in front now, skipped or not, asked of the
  // platform afresh; when nothing nameable is in front, what the platform's
  // ProgramFallback says (on Windows the last program that was). Empty when
  // there is none.
  std::u16string ProgramInFront();
  // The window of the program ProgramInFront named last (0: none).
  WindowHandle WindowOfProgramInFront() const { return programWindow_; }

  // The name of window's program, asked of the platform only when another
  // window than the one named last is asked for.
  const std::u16string& ProgramOf(WindowHandle window);

 private:
  WindowText& windows_;
  ProgramNames& names_;
  const SkipList& skipped_;
  WindowHandle namedWindow_ = 0;
  std::uint64_t namedIdentity_ = 0;
  std::u16string namedProgram_;
  std::u16string lastProgram_;
  WindowHandle lastWindow_ = 0;  // the window of lastProgram_
  WindowHandle programWindow_ = 0;
  WindowHandle loggedSkip_ = 0;  // the skipped window last logged
};

}  // namespace stampix
