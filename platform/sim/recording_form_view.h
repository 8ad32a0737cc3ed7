#pragma once

#include <vector>

#include "ui/form_view.h"

namespace stampix {

// Remembers every part Form1 reported as changed, in order.
class RecordingFormView final : public FormView {
 public:
  void Changed(FormPart part) override { parts_.push_back(part); }
  const std::vector<FormPart>& parts() const { return parts_; }
  void Clear() { parts_.clear(); }

 private:
  std::vector<FormPart> parts_;
};

}  // namespace stampix
