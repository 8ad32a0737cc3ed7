#include "platform/sim/simulated_desktop.h"

#include <stdexcept>
#include <utility>

namespace stampix {

WindowHandle SimulatedDesktop::AddWindow(std::u16string caption) {
  // AddWindowAt may already have taken the next handle. With 0x10010 in use, the new window gets
  // 0x10014.
  while (Find(nextHandle_) != nullptr) {
    nextHandle_ += 4;
  }
  const WindowHandle handle = nextHandle_;
  nextHandle_ += 4;
  AddWindowAt(handle, std::move(caption));
  return handle;
}

void SimulatedDesktop::AddWindowAt(WindowHandle handle, std::u16string caption) {
  if (handle == 0 || Find(handle) != nullptr) {
    throw std::invalid_argument("handle 0 or in use");
  }
  Window& window = windows_[handle];
  // Identities are not reused, so a window added behind a closed window's handle can be told from
  // the earlier one.
  window.identity = nextIdentity_++;
  window.caption = std::move(caption);
}

void SimulatedDesktop::CloseWindow(WindowHandle window) {
  windows_.erase(window);
  if (foreground_ == window) {
    foreground_ = 0;
  }
}

bool SimulatedDesktop::Exists(WindowHandle window) const { return Find(window) != nullptr; }

void SimulatedDesktop::SetCaption(WindowHandle window, std::u16string caption) {
  Existing(window).caption = std::move(caption);
}

std::u16string SimulatedDesktop::Caption(WindowHandle window) const {
  const Window* found = Find(window);
  return found != nullptr ? found->caption : std::u16string();
}

void SimulatedDesktop::SetRefusesWrites(WindowHandle window, bool refuses, WriteOutcome refusal) {
  if (refusal == WriteOutcome::kWritten) {
    throw std::invalid_argument("a refusal is no write");
  }
  Existing(window).refusal = refuses ? std::optional<WriteOutcome>(refusal) : std::nullopt;
}

void SimulatedDesktop::SetTransform(WindowHandle window, Transform transform) {
  Existing(window).transform = std::move(transform);
}

SimulatedDesktop::Counters SimulatedDesktop::CountersOf(WindowHandle window) const {
  const Window* found = Find(window);
  return found != nullptr ? found->counters : Counters{};
}

void SimulatedDesktop::ResetCounters() {
  total_ = {};
  foregroundQueries_ = 0;
  for (auto& entry : windows_) {
    entry.second.counters = {};
  }
}

WindowHandle SimulatedDesktop::GetForegroundWindow() {
  ++foregroundQueries_;
  return foreground_;
}

std::int32_t SimulatedDesktop::GetWindowTextLength(WindowHandle window) {
  ++total_.lengthQueries;
  std::int32_t length = 0;
  if (Window* found = Find(window)) {
    ++found->counters.lengthQueries;
    length = static_cast<std::int32_t>(found->caption.size());
  }
  // The hook runs after the length was taken, so a caption it changes makes the returned length
  // stale, as when a program changes its title between the two calls. It may also close the
  // window, so found must not be used after this.
  if (afterLengthQuery_) {
    afterLengthQuery_(window);
  }
  return length;
}

std::u16string SimulatedDesktop::GetWindowText(WindowHandle window, std::int32_t count) {
  std::u16string text;
  ReadWindowText(window, count, text);
  return text;
}

void SimulatedDesktop::ReadWindowText(WindowHandle window, std::int32_t count,
                                      std::u16string& text) {
  ++total_.textReads;
  Window* found = Find(window);
  if (found == nullptr || count <= 0) {
    text.clear();
    return;
  }
  ++found->counters.textReads;
  // count includes room for the closing NUL, as in the Win32 call: count 4 reads "Hel" from
  // "Hello", and count 1 reads nothing.
  text.assign(found->caption, 0, static_cast<std::size_t>(count - 1));
}

WriteResult SimulatedDesktop::SetWindowText(WindowHandle window, const std::u16string& text) {
  ++total_.writes;
  Window* found = Find(window);
  if (found == nullptr) {
    return WriteOutcome::kWindowGone;
  }
  ++found->counters.writes;
  if (found->refusal) {
    return *found->refusal;
  }
  // A native caption ends at its first NUL.
  const auto nul = text.find(u'\0');
  if (found->transform) {
    found->caption = found->transform(text.substr(0, nul));
  } else {
    found->caption.assign(text, 0, nul);
  }
  if (afterWrite_) {
    afterWrite_(window);
  }
  return WriteOutcome::kWritten;
}

std::uint64_t SimulatedDesktop::WindowIdentity(WindowHandle window) {
  const Window* found = Find(window);
  // 0 can stand for unknown because identities start at 1.
  return found != nullptr && reportsIdentities_ ? found->identity : 0;
}

SimulatedDesktop::Window* SimulatedDesktop::Find(WindowHandle window) {
  const auto it = windows_.find(window);
  return it != windows_.end() ? &it->second : nullptr;
}

const SimulatedDesktop::Window* SimulatedDesktop::Find(WindowHandle window) const {
  const auto it = windows_.find(window);
  return it != windows_.end() ? &it->second : nullptr;
}

SimulatedDesktop::Window& SimulatedDesktop::Existing(WindowHandle window) {
  Window* found = Find(window);
  if (found == nullptr) {
    throw std::invalid_argument("handle names no window");
  }
  return *found;
}

}  // namespace stampix
