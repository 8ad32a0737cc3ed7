#include "platform/win32/registry_settings_store.h"

#include <vector>

#include "platform/win32/native_handles.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {
namespace {

bool SetStringValue(HKEY key, const wchar_t* subKey, const std::wstring& name,
                    std::u16string_view value) {
  // REG_SZ data carries its terminating NUL.
  const std::wstring data = ToWide(value);
  const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
  return ::RegSetKeyValueW(key, subKey, name.c_str(), REG_SZ, data.c_str(), bytes) == ERROR_SUCCESS;
}

// Value names are case-insensitive in the registry.
bool SameValueName(std::wstring_view a, std::wstring_view b) {
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The names of all values of an open key; nullopt when enumerating failed.
std::optional<std::vector<std::wstring>> ValueNames(HKEY key) {
  DWORD count = 0;
  DWORD longestName = 0;
  if (::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                         &longestName, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::vector<std::wstring> names;
  std::vector<wchar_t> buffer(longestName + 1);
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(buffer.size());
    const LSTATUS status =
        ::RegEnumValueW(key, index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status == ERROR_MORE_DATA) {
      // A longer name appeared since the query: grow and read this index again.
      buffer.resize(buffer.size() * 2);
      --index;
      continue;
    }
    if (status != ERROR_SUCCESS) return std::nullopt;
    names.emplace_back(buffer.data(), length);
  }
  return names;
}

}  // namespace

RegistrySettingsStore::RegistrySettingsStore(std::wstring keyPath) : keyPath_(std::move(keyPath)) {}

std::optional<std::u16string> RegistrySettingsStore::GetSetting(std::u16string_view key,
                                                                std::u16string_view defaultValue) {
  const std::wstring name = ToWide(key);
  for (;;) {
    DWORD bytes = 0;
    LSTATUS status = ::RegGetValueW(HKEY_CURRENT_USER, keyPath_.c_str(), name.c_str(),
                                    RRF_RT_REG_SZ, nullptr, nullptr, &bytes);
    if (status == ERROR_FILE_NOT_FOUND) return std::u16string(defaultValue);
    if (status != ERROR_SUCCESS) return std::nullopt;
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1);
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    status = ::RegGetValueW(HKEY_CURRENT_USER, keyPath_.c_str(), name.c_str(), RRF_RT_REG_SZ,
                            nullptr, buffer.data(), &bytes);
    // Another process may grow the value between the two calls.
    if (status == ERROR_MORE_DATA) continue;
    if (status == ERROR_FILE_NOT_FOUND) return std::u16string(defaultValue);
    if (status != ERROR_SUCCESS) return std::nullopt;
    std::size_t length = bytes / sizeof(wchar_t);
    if (length > 0 && buffer[length - 1] == L'\0') --length;
    return std::u16string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length));
  }
}

bool RegistrySettingsStore::SaveSetting(std::u16string_view key, std::u16string_view value) {
  return SetStringValue(HKEY_CURRENT_USER, keyPath_.c_str(), ToWide(key), value);
}

bool RegistrySettingsStore::DeleteSetting(std::u16string_view key) {
  const LSTATUS status =
      ::RegDeleteKeyValueW(HKEY_CURRENT_USER, keyPath_.c_str(), ToWide(key).c_str());
  // A value that is not there is as deleted as it gets.
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool RegistrySettingsStore::DeleteSection() {
  const LSTATUS status = ::RegDeleteTreeW(HKEY_CURRENT_USER, keyPath_.c_str());
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool RegistrySettingsStore::ReplaceSection(const SettingEntries& entries) {
  HKEY raw = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, keyPath_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &raw, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const UniqueRegistryKey key(raw);

  bool ok = true;
  std::vector<std::wstring> wanted;
  wanted.reserve(entries.size());
  for (const auto& [name, value] : entries) {
    wanted.push_back(ToWide(name));
    ok = SetStringValue(key.get(), nullptr, wanted.back(), value) && ok;
  }

  const auto present = ValueNames(key.get());
  if (!present) return false;
  for (const std::wstring& name : *present) {
    bool keep = false;
    for (const std::wstring& w : wanted) keep = keep || SameValueName(name, w);
    if (keep) continue;
    const LSTATUS status = ::RegDeleteValueW(key.get(), name.c_str());
    ok = (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) && ok;
  }
  return ok;
}

}  // namespace stampix::win32
