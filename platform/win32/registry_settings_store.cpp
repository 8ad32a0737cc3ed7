#include "platform/win32/registry_settings_store.h"

#include <cwchar>
#include <vector>

#include "platform/win32/console_output.h"
#include "platform/win32/native_handles.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {
namespace {

// Written last into the copy of the previous values: without it the copy
// is unfinished and worth nothing.
constexpr wchar_t kCompleteMarker[] = L"(complete)";

bool Ok(LSTATUS status) { return status == ERROR_SUCCESS; }
bool OkOrGone(LSTATUS status) { return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND; }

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

struct RawValue {
  std::wstring name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// Every value of an open key with its type and bytes; nullopt when reading
// failed.
std::optional<std::vector<RawValue>> AllValues(HKEY key) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD count = 0;
    DWORD longestName = 0;
    DWORD largestData = 0;
    if (!Ok(::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                               &longestName, &largestData, nullptr, nullptr))) {
      return std::nullopt;
    }
    std::vector<RawValue> values;
    std::vector<wchar_t> name(longestName + 1);
    std::vector<BYTE> data(largestData + 1);
    bool grew = false;
    for (DWORD index = 0;; ++index) {
      DWORD nameLength = static_cast<DWORD>(name.size());
      DWORD dataBytes = static_cast<DWORD>(data.size());
      DWORD type = REG_NONE;
      const LSTATUS status = ::RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type,
                                             data.data(), &dataBytes);
      if (status == ERROR_NO_MORE_ITEMS) break;
      if (status == ERROR_MORE_DATA) {
        grew = true;  // changed since the query: start again with new sizes
        break;
      }
      if (!Ok(status)) return std::nullopt;
      values.push_back({std::wstring(name.data(), nameLength), type,
                        std::vector<BYTE>(data.begin(), data.begin() + dataBytes)});
    }
    if (!grew) return values;
  }
  return std::nullopt;
}

bool SetRawValue(HKEY key, const RawValue& value) {
  return Ok(::RegSetValueExW(key, value.name.c_str(), 0, value.type, value.data.data(),
                             static_cast<DWORD>(value.data.size())));
}

bool Contains(const std::vector<std::wstring>& names, std::wstring_view name) {
  for (const std::wstring& n : names) {
    if (SameValueName(n, name)) return true;
  }
  return false;
}

// Removes every value of key whose name is not among keep.
bool DeleteValuesBut(HKEY key, const std::vector<std::wstring>& keep,
                     const std::function<void()>& afterEachWrite) {
  const auto present = AllValues(key);
  if (!present) return false;
  bool ok = true;
  for (const RawValue& value : *present) {
    if (Contains(keep, value.name)) continue;
    ok = OkOrGone(::RegDeleteValueW(key, value.name.c_str())) && ok;
    afterEachWrite();
  }
  return ok;
}

std::u16string Decimal(long value) {
  const std::wstring digits = std::to_wstring(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

RegistrySettingsStore::WriteHook RegistrySettingsStore::StopHookFromEnvironment() {
  wchar_t text[16] = {};
  const DWORD length = ::GetEnvironmentVariableW(L"STAMPIX_TEST_SAVE_STOP_AFTER", text, 16);
  if (length == 0 || length >= 16) return [] {};
  const long stopAfter = std::wcstol(text, nullptr, 10);
  return [stopAfter, writes = 0L]() mutable {
    if (++writes == stopAfter) ::TerminateProcess(::GetCurrentProcess(), 99);
  };
}

RegistrySettingsStore::RegistrySettingsStore(std::wstring keyPath, WriteHook afterEachWrite)
    : keyPath_(std::move(keyPath)), afterEachWrite_(std::move(afterEachWrite)) {
  if (!afterEachWrite_) afterEachWrite_ = [] {};
}

void RegistrySettingsStore::ReportReadFailure(long status) {
  if (readFailureTold_) return;
  readFailureTold_ = true;
  WriteOutput(OutputStream::kErr,
              u"stampix: cannot read the settings from HKEY_CURRENT_USER\\" +
                  std::u16string(keyPath_.begin(), keyPath_.end()) + u" (error " + Decimal(status) +
                  u"): starting with the default options and leaving the stored ones as they "
                  u"are\n");
}

bool RegistrySettingsStore::RecoverInterruptedSave() {
  const std::wstring previousPath = keyPath_ + L"\\" + std::wstring(kPreviousSubkey);
  HKEY rawPrevious = nullptr;
  const LSTATUS opened = ::RegOpenKeyExW(HKEY_CURRENT_USER, previousPath.c_str(), 0,
                                         KEY_QUERY_VALUE | KEY_SET_VALUE, &rawPrevious);
  if (opened == ERROR_FILE_NOT_FOUND) return true;
  if (!Ok(opened)) return false;
  const UniqueRegistryKey previous(rawPrevious);
  const auto saved = AllValues(previous.get());
  if (!saved) return false;
  bool complete = false;
  for (const RawValue& value : *saved)
    complete = complete || SameValueName(value.name, kCompleteMarker);

  if (complete) {
    HKEY rawKey = nullptr;
    if (!Ok(::RegOpenKeyExW(HKEY_CURRENT_USER, keyPath_.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                            &rawKey))) {
      return false;
    }
    const UniqueRegistryKey key(rawKey);
    std::vector<std::wstring> names;
    bool ok = true;
    for (const RawValue& value : *saved) {
      if (SameValueName(value.name, kCompleteMarker)) continue;
      names.push_back(value.name);
      ok = SetRawValue(key.get(), value) && ok;
    }
    ok = DeleteValuesBut(key.get(), names, [] {}) && ok;
    // Kept for the next start to try again.
    if (!ok) return false;
    WriteOutput(OutputStream::kErr,
                u"stampix: the last save of the settings was cut short; the options from before "
                u"it are back\n");
    // The mark goes first: a copy without it is never put back.
    if (!OkOrGone(::RegDeleteValueW(previous.get(), kCompleteMarker))) return false;
  }
  HKEY rawKey = nullptr;
  if (!Ok(::RegOpenKeyExW(HKEY_CURRENT_USER, keyPath_.c_str(), 0, KEY_ALL_ACCESS, &rawKey))) {
    return false;
  }
  const UniqueRegistryKey key(rawKey);
  return OkOrGone(::RegDeleteTreeW(key.get(), std::wstring(kPreviousSubkey).c_str()));
}

std::optional<std::u16string> RegistrySettingsStore::GetSetting(std::u16string_view key,
                                                                std::u16string_view defaultValue) {
  // Only the instance that runs reads (a second launch only writes its
  // request), so a save still in progress elsewhere is never undone here.
  if (!recoveryDone_) {
    recoveryDone_ = true;
    RecoverInterruptedSave();
  }
  const std::wstring name = ToWide(key);
  constexpr DWORD kText = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
  for (int attempt = 0; attempt < 8; ++attempt) {
    DWORD type = REG_NONE;
    DWORD bytes = 0;
    LSTATUS status = ::RegGetValueW(HKEY_CURRENT_USER, keyPath_.c_str(), name.c_str(),
                                    RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &bytes);
    if (status == ERROR_FILE_NOT_FOUND) return std::u16string(defaultValue);
    if (!Ok(status)) {
      ReportReadFailure(status);
      return std::nullopt;
    }
    // Junk, as a hand-edited file may hold: the default, and the next save
    // writes a proper value.
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || bytes > kMaxValueBytes) {
      return std::u16string(defaultValue);
    }
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1);
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    status = ::RegGetValueW(HKEY_CURRENT_USER, keyPath_.c_str(), name.c_str(), kText, nullptr,
                            buffer.data(), &bytes);
    // Another process may change the value between the two calls.
    if (status == ERROR_MORE_DATA || status == ERROR_UNSUPPORTED_TYPE) continue;
    if (status == ERROR_FILE_NOT_FOUND) return std::u16string(defaultValue);
    if (!Ok(status)) {
      ReportReadFailure(status);
      return std::nullopt;
    }
    std::size_t length = bytes / sizeof(wchar_t);
    if (length > 0 && buffer[length - 1] == L'\0') --length;
    return std::u16string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length));
  }
  return std::u16string(defaultValue);  // changing under us all the time: junk as well
}

bool RegistrySettingsStore::SaveSetting(std::u16string_view key, std::u16string_view value) {
  return SetStringValue(HKEY_CURRENT_USER, keyPath_.c_str(), ToWide(key), value);
}

bool RegistrySettingsStore::DeleteSetting(std::u16string_view key) {
  const LSTATUS status =
      ::RegDeleteKeyValueW(HKEY_CURRENT_USER, keyPath_.c_str(), ToWide(key).c_str());
  // A value that is not there is as deleted as it gets.
  return OkOrGone(status);
}

bool RegistrySettingsStore::DeleteSection() {
  return OkOrGone(::RegDeleteTreeW(HKEY_CURRENT_USER, keyPath_.c_str()));
}

bool RegistrySettingsStore::ReplaceSection(const SettingEntries& entries) {
  // A copy left by an earlier save cut short holds the options to build on.
  if (!RecoverInterruptedSave()) return false;
  HKEY raw = nullptr;
  if (!Ok(::RegCreateKeyExW(HKEY_CURRENT_USER, keyPath_.c_str(), 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &raw, nullptr))) {
    return false;
  }
  const UniqueRegistryKey key(raw);
  const std::wstring previousName(kPreviousSubkey);

  // 1. The values as they are, copied and marked complete.
  const auto old = AllValues(key.get());
  if (!old) return false;
  HKEY rawPrevious = nullptr;
  if (!OkOrGone(::RegDeleteTreeW(key.get(), previousName.c_str())) ||
      !Ok(::RegCreateKeyExW(key.get(), previousName.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &rawPrevious, nullptr))) {
    return false;
  }
  const UniqueRegistryKey previous(rawPrevious);
  bool copied = true;
  for (const RawValue& value : *old) {
    copied = copied && SetRawValue(previous.get(), value);
    afterEachWrite_();
  }
  const DWORD mark = 1;
  copied = copied && Ok(::RegSetValueExW(previous.get(), kCompleteMarker, 0, REG_DWORD,
                                         reinterpret_cast<const BYTE*>(&mark), sizeof mark));
  afterEachWrite_();
  if (!copied) {
    // Unfinished: worth nothing, and the values are untouched so far.
    ::RegDeleteTreeW(key.get(), previousName.c_str());
    return false;
  }

  // 2. The new values, then away with the ones no longer wanted.
  bool ok = true;
  std::vector<std::wstring> wanted;
  wanted.reserve(entries.size());
  for (const auto& [name, value] : entries) {
    wanted.push_back(ToWide(name));
    ok = SetStringValue(key.get(), nullptr, wanted.back(), value) && ok;
    afterEachWrite_();
  }
  ok = DeleteValuesBut(key.get(), wanted, afterEachWrite_) && ok;
  if (!ok) {
    // Half-written: the old options back now, or at the next start.
    RecoverInterruptedSave();
    return false;
  }

  // 3. Done: the copy goes, its mark first.
  ok = OkOrGone(::RegDeleteValueW(previous.get(), kCompleteMarker));
  afterEachWrite_();
  ok = OkOrGone(::RegDeleteTreeW(key.get(), previousName.c_str())) && ok;
  afterEachWrite_();
  return ok;
}

}  // namespace stampix::win32
