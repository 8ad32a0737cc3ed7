#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "core/tracker/window_text.h"

namespace stampix {

// Stamps an earlier run wrote, as its caption record tells them: a window
// may hand one back long after that run ended (a terminal's title stack).
class EarlierStamps {
 public:
  virtual ~EarlierStamps() = default;
  // The own caption that caption stood for in that window, if it is a stamp
  // the earlier run could have written there.
  virtual std::optional<std::u16string> OwnCaptionBehind(WindowHandle window,
                                                         std::uint64_t identity,
                                                         std::u16string_view caption) const = 0;
};

// The last few stamps written into the last few windows, each with the own
// caption it was composed from. Programs save a title and put it back later
// (xterm's title stack, an editor's "restore title"); a stamp handed back so
// is that own caption, never a new name of the window.
class StampMemory {
 public:
  static constexpr std::size_t kWindows = 16;
  static constexpr std::size_t kStampsPerWindow = 8;

  void Remember(WindowHandle window, std::uint64_t identity, const std::u16string& stamp,
                const std::u16string& ownCaption);
  // Null when caption is no stamp remembered for that window.
  const std::u16string* OwnCaptionBehind(WindowHandle window, std::uint64_t identity,
                                         std::u16string_view caption) const;

 private:
  struct Stamp {
    std::u16string text;
    std::u16string ownCaption;
  };
  struct Window {
    WindowHandle handle = 0;
    std::uint64_t identity = 0;
    std::deque<Stamp> stamps;  // newest first
  };

  std::deque<Window> windows_;  // most recently written first
};

}  // namespace stampix
