#pragma once

#include <string>
#include <string_view>

#include "platform/instance_check.h"
#include "platform/win32/native_handles.h"

namespace stampix::win32 {

// One instance per logon session: the first process creates a named mutex in
// the session namespace and holds it until it ends; a later one finds it.
// A name that exists but cannot be opened as our mutex (another user's
// object, or one of another kind) means the check cannot tell (failure()).
class NamedMutexInstanceCheck final : public InstanceCheck {
 public:
  static constexpr std::wstring_view kDefaultName = L"Local\\Quillon.Stampix";

  explicit NamedMutexInstanceCheck(std::wstring name = std::wstring(kDefaultName));

  bool AnotherInstanceRunning() override { return anotherRunning_; }
  // Why the check cannot tell; empty when it can.
  const std::u16string& failure() const { return failure_; }

 private:
  UniqueKernelHandle mutex_;
  bool anotherRunning_ = false;
  std::u16string failure_;
};

}  // namespace stampix::win32
