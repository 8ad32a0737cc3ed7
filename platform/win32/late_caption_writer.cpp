#include "platform/win32/late_caption_writer.h"

#include <vector>

namespace stampix::win32 {
namespace {

// Each try waits this long; a program that pumps again takes the text within
// about one try.
constexpr UINT kTryTimeoutMs = 500;

}  // namespace

LateCaptionWriter::LateCaptionWriter() : worker_([this] { Run(); }) {}

LateCaptionWriter::~LateCaptionWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void LateCaptionWriter::Deliver(HWND window, std::wstring text) {
  {
    const std::lock_guard lock(mutex_);
    pending_[window] = Pending{std::move(text), nextGeneration_++};
  }
  changed_.notify_all();
}

void LateCaptionWriter::Forget(HWND window) {
  {
    const std::lock_guard lock(mutex_);
    pending_.erase(window);
  }
  changed_.notify_all();
}

bool LateCaptionWriter::Waiting(HWND window, std::wstring& text) {
  const std::lock_guard lock(mutex_);
  const auto it = pending_.find(window);
  if (it == pending_.end()) return false;
  text = it->second.text;
  return true;
}

bool LateCaptionWriter::Drain(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return pending_.empty(); });
}

void LateCaptionWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (stopping_) return;
    // One try for each waiting window per round, so one hung program does
    // not hold up the others.
    std::vector<std::pair<HWND, Pending>> round(pending_.begin(), pending_.end());
    lock.unlock();
    std::vector<std::pair<HWND, std::uint64_t>> finished;
    for (const auto& [window, pending] : round) {
      DWORD_PTR accepted = FALSE;
      const LRESULT delivered = ::SendMessageTimeoutW(
          window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pending.text.c_str()), SMTO_NORMAL,
          kTryTimeoutMs, &accepted);
      if (delivered != 0 || !::IsWindow(window)) finished.emplace_back(window, pending.generation);
    }
    lock.lock();
    for (const auto& [window, generation] : finished) {
      const auto it = pending_.find(window);
      // A newer text that came meanwhile still waits.
      if (it != pending_.end() && it->second.generation == generation) pending_.erase(it);
    }
    changed_.notify_all();
  }
}

}  // namespace stampix::win32
