#pragma once

#include <string>
#include <vector>

namespace stampix {

// One ordered list of calls that several fakes write into, so a test can
// check the order of steps across services.
class CallLog {
 public:
  void Add(std::string entry) { entries_.push_back(std::move(entry)); }
  const std::vector<std::string>& entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  std::vector<std::string> entries_;
};

}  // namespace stampix
