#pragma once

#include <string>
#include <string_view>

#include "core/recovery/caption_record_store.h"

namespace stampix::win32 {

// The caption record as one REG_BINARY value of a volatile subkey of the
// settings key: per user, gone at log-off like the windows it names, and
// replaced in one value write, so a crash leaves the old or the new record.
class RegistryCaptionRecord final : public CaptionRecordStore {
 public:
  static constexpr std::wstring_view kDefaultParentPath = L"Software\\Quillon\\Stampix";
  static constexpr std::wstring_view kSubKey = L"CaptionRecord";

  explicit RegistryCaptionRecord(std::wstring parentPath = std::wstring(kDefaultParentPath));

  ReadResult Read() override;
  bool Write(std::string_view bytes) override;
  bool Clear() override;

  std::wstring keyPath() const { return parentPath_ + L"\\" + std::wstring(kSubKey); }

 private:
  std::wstring parentPath_;
};

}  // namespace stampix::win32
