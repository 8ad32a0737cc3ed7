#include "platform/win32/first_run_notice.h"

#include "platform/win32/native_handles.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {

bool NothingStoredYet(std::wstring_view keyPath) {
  const std::wstring path(keyPath);
  HKEY raw = nullptr;
  const LSTATUS opened = ::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &raw);
  if (opened == ERROR_SUCCESS) {
    const UniqueRegistryKey key(raw);
    return false;
  }
  return opened == ERROR_FILE_NOT_FOUND;
}

bool ShowFirstRunNotice(ShellNotifyArea& area) {
  return area.ShowNotification(std::u16string(kFirstRunTitle), std::u16string(kFirstRunText));
}

}  // namespace stampix::win32
