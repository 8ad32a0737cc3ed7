#include "platform/win32/registry_caption_record.h"

#include <vector>

#include "platform/win32/native_handles.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {
namespace {

constexpr const wchar_t* kValueName = L"Record";

}  // namespace

RegistryCaptionRecord::RegistryCaptionRecord(std::wstring parentPath)
    : parentPath_(std::move(parentPath)) {}

CaptionRecordStore::ReadResult RegistryCaptionRecord::Read() {
  const std::wstring path = keyPath();
  for (;;) {
    DWORD bytes = 0;
    LSTATUS status = ::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), kValueName, RRF_RT_REG_BINARY,
                                    nullptr, nullptr, &bytes);
    if (status == ERROR_FILE_NOT_FOUND) return {ReadStatus::kAbsent, {}};
    if (status != ERROR_SUCCESS) return {ReadStatus::kFailed, {}};
    std::string data(bytes, '\0');
    status = ::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), kValueName, RRF_RT_REG_BINARY, nullptr,
                            data.data(), &bytes);
    // Another run may have grown the value between the two calls.
    if (status == ERROR_MORE_DATA) continue;
    if (status == ERROR_FILE_NOT_FOUND) return {ReadStatus::kAbsent, {}};
    if (status != ERROR_SUCCESS) return {ReadStatus::kFailed, {}};
    data.resize(bytes);
    return {ReadStatus::kRead, std::move(data)};
  }
}

bool RegistryCaptionRecord::Write(std::string_view bytes) {
  // The settings key first, as an ordinary key: creating the volatile subkey
  // in one call would make every missing key on the way volatile as well,
  // and the settings would vanish at log-off.
  HKEY raw = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, parentPath_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_CREATE_SUB_KEY, nullptr, &raw, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const UniqueRegistryKey parent(raw);
  raw = nullptr;
  if (::RegCreateKeyExW(parent.get(), kSubKey.data(), 0, nullptr, REG_OPTION_VOLATILE,
                        KEY_SET_VALUE, nullptr, &raw, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const UniqueRegistryKey record(raw);
  return ::RegSetValueExW(record.get(), kValueName, 0, REG_BINARY,
                          reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

bool RegistryCaptionRecord::Clear() {
  const LSTATUS status = ::RegDeleteKeyW(HKEY_CURRENT_USER, keyPath().c_str());
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace stampix::win32
