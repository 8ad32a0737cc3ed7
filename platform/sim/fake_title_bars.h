#pragma once

#include <set>

#include "core/skip/title_bars.h"

namespace stampix {

// Which windows draw their own title bar, as a test assigns them.
class FakeTitleBars final : public TitleBars {
 public:
  bool DrawsOwnTitleBar(WindowHandle window) override {
    asked.insert(window);
    return drawOwn.contains(window);
  }
  std::set<WindowHandle> drawOwn;
  std::set<WindowHandle> asked;
};

}  // namespace stampix
