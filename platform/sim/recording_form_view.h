#pragma once

#include <vector>

#include "ui/form_view.h"

namespace stampix {

// Remembers every part Form1 reported as changed, in order.
class RecordingFormView final : public FormView {
 public:
  void SetPresets(std::span<const std::u16string_view> /*presets*/) override {
    parts_.push_back(FormPart::kPresets);
  }
  void SetVersionLabel(const std::u16string& /*label*/) override {
    parts_.push_back(FormPart::kVersionLabel);
  }
  void SetTemplateText(const std::u16string& /*text*/) override {
    parts_.push_back(FormPart::kTemplateText);
  }
  void SetAmPm(int /*value*/) override { parts_.push_back(FormPart::kAmPm); }
  void SetRuleList(std::span<const std::u16string> /*entries*/, int /*selection*/) override {
    parts_.push_back(FormPart::kRuleList);
  }
  void SetRuleInput(const std::u16string& /*text*/) override {
    parts_.push_back(FormPart::kRuleInput);
  }
  void SetRuleButtons(const RuleButtonStates& /*states*/) override {
    parts_.push_back(FormPart::kRuleButtons);
  }
  void SetSpeed(float /*barWidth*/, const std::u16string& /*readout*/) override {
    parts_.push_back(FormPart::kSpeed);
  }
  void SetTimer(bool /*enabled*/, std::int32_t /*intervalMs*/) override {
    parts_.push_back(FormPart::kTimer);
  }
  void SetMenuCheck(bool /*checked*/) override { parts_.push_back(FormPart::kMenuCheck); }
  void SetSkippedPrograms(const std::u16string& /*note*/) override {
    parts_.push_back(FormPart::kSkippedPrograms);
  }
  const std::vector<FormPart>& parts() const { return parts_; }
  void Clear() { parts_.clear(); }

 private:
  std::vector<FormPart> parts_;
};

}  // namespace stampix
