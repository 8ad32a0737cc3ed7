#pragma once

#include <string>
#include <string_view>

#include "platform/instance_check.h"
#include "platform/win32/native_handles.h"

namespace stampix::win32 {

// One instance per logon session: the first process creates a named mutex in
// the session namespace and holds it until it ends; a later one finds it.
class NamedMutexInstanceCheck final : public InstanceCheck {
 public:
  static constexpr std::wstring_view kDefaultName = L"Local\\Quillon.Stampix";

  explicit NamedMutexInstanceCheck(std::wstring name = std::wstring(kDefaultName));

  bool AnotherInstanceRunning() override { return anotherRunning_; }

 private:
  UniqueKernelHandle mutex_;
  bool anotherRunning_ = false;
};

}  // namespace stampix::win32
