#include "platform/win32/last_error_text.h"

#include <memory>

#include "platform/win32/wide_text.h"

namespace stampix::win32 {
namespace {

struct LocalMemoryFreer {
  void operator()(wchar_t* memory) const { ::LocalFree(memory); }
};

std::u16string SystemText(DWORD error) {
  wchar_t* raw = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&raw), 0, nullptr);
  const std::unique_ptr<wchar_t, LocalMemoryFreer> owned(raw);
  if (length == 0 || raw == nullptr) return u"unknown error";
  std::u16string text = FromWide(std::wstring_view(raw, length));
  // The system's texts end with a full stop and a line break.
  while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ' ||
                           text.back() == u'.')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

std::u16string FailedCallText(std::u16string_view call, DWORD error) {
  const std::wstring digits = std::to_wstring(error);
  return std::u16string(call) + u": " + SystemText(error) + u" (error " + FromWide(digits) + u")";
}

}  // namespace stampix::win32
