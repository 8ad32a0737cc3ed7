#pragma once

#include <map>
#include <string>

#include "core/skip/program_names.h"

namespace stampix {

// Program names by window handle, as a test assigns them.
class FakeProgramNames final : public ProgramNames {
 public:
  std::u16string ProgramOf(WindowHandle window) override {
    const auto found = names.find(window);
    return found != names.end() ? found->second : std::u16string();
  }
  std::map<WindowHandle, std::u16string> names;
};

}  // namespace stampix
