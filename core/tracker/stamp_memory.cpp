/*
 * Keeps windows, and the stamps within each, in queues with the latest first, so that a stamp
 * handed back can be traced to the caption behind it. Remember moves the window and stamp it is
 * given to the front and drops the oldest past the limits. Looking a caption up leaves that order
 * alone.
 */
#include "core/tracker/stamp_memory.h"

#include <algorithm>

namespace stampix {

void StampMemory::Remember(WindowHandle window, std::uint64_t identity, const std::u16string& stamp,
                           const std::u16string& ownCaption) {
  if (window == 0) return;
  auto found = std::find_if(windows_.begin(), windows_.end(), [&](const Window& w) {
    return w.handle == window && w.identity == identity;
  });
  if (found == windows_.end()) {
    // A handle that now names another window keeps nothing of the old one.
    std::erase_if(windows_, [&](const Window& w) { return w.handle == window; });
    windows_.push_front(Window{window, identity, {}});
    if (windows_.size() > kWindows) windows_.pop_back();
  } else if (found != windows_.begin()) {
    // Taken out before the erase, which destroys the element and invalidates the iterator.
    Window moved = std::move(*found);
    windows_.erase(found);
    windows_.push_front(std::move(moved));
  }
  std::deque<Stamp>& stamps = windows_.front().stamps;
  // The same text may now stand for another own caption, so the older pair must go; a repeat also
  // takes up no second place.
  std::erase_if(stamps, [&](const Stamp& s) { return s.text == stamp; });
  stamps.push_front(Stamp{stamp, ownCaption});
  if (stamps.size() > kStampsPerWindow) stamps.pop_back();
}

const std::u16string* StampMemory::OwnCaptionBehind(WindowHandle window, std::uint64_t identity,
                                                    std::u16string_view caption) const {
  for (const Window& w : windows_) {
    if (w.handle != window || w.identity != identity) continue;
    for (const Stamp& s : w.stamps) {
      // Points into the stored entry, so use or copy it before the next Remember, which may drop
      // or move that entry.
      if (s.text == caption) return &s.ownCaption;
    }
  }
  return nullptr;
}

}  // namespace stampix
