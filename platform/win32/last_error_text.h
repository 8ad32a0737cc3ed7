#pragma once

#include <string>

#include "platform/win32/windows_api.h"

namespace stampix::win32 {

// "CALL: the system's text for error (error N)", for reporting the Win32
// call that failed; read GetLastError right after the call.
std::u16string FailedCallText(std::u16string_view call, DWORD error);

}  // namespace stampix::win32
