#include "platform/win32/named_mutex_instance_check.h"

#include "platform/win32/windows_api.h"

namespace stampix::win32 {

NamedMutexInstanceCheck::NamedMutexInstanceCheck(std::wstring name) {
  mutex_.reset(::CreateMutexW(nullptr, FALSE, name.c_str()));
  const DWORD error = ::GetLastError();
  if (mutex_) {
    anotherRunning_ = error == ERROR_ALREADY_EXISTS;
    return;
  }
  // Access denied: the name is held by a process we may not open; an
  // invalid handle: by an object that is no mutex. Either may or may not be
  // another instance of ours.
  failureKind_ = error == ERROR_ACCESS_DENIED ? InstanceCheckFailure::kHeldWithHigherRights
                                              : InstanceCheckFailure::kNameTakenByOtherObject;
  const std::wstring digits = std::to_wstring(error);
  failure_ = u"the name " + std::u16string(name.begin(), name.end()) +
             u" is taken by an object this program cannot open (error " +
             std::u16string(digits.begin(), digits.end()) + u")";
}

std::u16string RefusedStartMessage(InstanceCheckFailure failure) {
  switch (failure) {
    case InstanceCheckFailure::kNone:
      break;
    case InstanceCheckFailure::kHeldWithHigherRights:
      return u"Stampix is already running as administrator. Use its tray icon, or end it and "
             u"start Stampix again.";
    case InstanceCheckFailure::kNameTakenByOtherObject:
      return u"Stampix cannot start: another program holds the name Stampix uses to run only "
             u"once, so it cannot tell whether Stampix already runs.";
  }
  return u"";
}

}  // namespace stampix::win32
