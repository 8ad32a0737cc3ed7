#pragma once

#include <string>
#include <string_view>

#include "platform/instance_check.h"
#include "platform/win32/native_handles.h"

namespace stampix::win32 {

// Why the check could not tell whether another instance runs.
enum class InstanceCheckFailure {
  kNone,
  // The mutex exists but we may not open it: in our own session that is an
  // instance started as administrator, whose object a normal start cannot open.
  kHeldWithHigherRights,
  // The name is held by an object of another kind, made by some other program.
  kNameTakenByOtherObject,
};

// One instance per logon session: the first process creates a named mutex in
// the session namespace and holds it until it ends; a later one finds it.
// A name that exists but cannot be opened as our mutex (an elevated
// instance's object, or one of another kind) means the check cannot tell
// (failure()).
class NamedMutexInstanceCheck final : public InstanceCheck {
 public:
  static constexpr std::wstring_view kDefaultName = L"Local\\Quillon.Stampix";

  explicit NamedMutexInstanceCheck(std::wstring name = std::wstring(kDefaultName));

  bool AnotherInstanceRunning() override { return anotherRunning_; }
  InstanceCheckFailure failureKind() const { return failureKind_; }
  // Why the check cannot tell, for the error stream; empty when it can.
  const std::u16string& failure() const { return failure_; }

 private:
  UniqueKernelHandle mutex_;
  bool anotherRunning_ = false;
  InstanceCheckFailure failureKind_ = InstanceCheckFailure::kNone;
  std::u16string failure_;
};

// What the message box of a start refused by the check says to the user.
std::u16string RefusedStartMessage(InstanceCheckFailure failure);

}  // namespace stampix::win32
