#include "platform/win32/named_mutex_instance_check.h"

#include "platform/win32/windows_api.h"

namespace stampix::win32 {

NamedMutexInstanceCheck::NamedMutexInstanceCheck(std::wstring name) {
  mutex_.reset(::CreateMutexW(nullptr, FALSE, name.c_str()));
  const DWORD error = ::GetLastError();
  // Access denied means the mutex exists but belongs to a process we may not
  // open, which is still another instance. Any other failure lets this one run.
  anotherRunning_ =
      (mutex_ && error == ERROR_ALREADY_EXISTS) || (!mutex_ && error == ERROR_ACCESS_DENIED);
}

}  // namespace stampix::win32
