/*
 * Builds the records that describe the tray icon to the shell and reads the events that come back.
 * The older form is filled field by field and then flattened to 88 bytes. The wide form starts
 * from a shared identity of window, id and GUID, to which an icon or a notification adds its flags
 * and texts. The GUID is derived from the exe's path, so the records of one install agree. Both
 * callback formats are reduced to the same few clicks, and other events give nullopt.
 */
#include "platform/win32/notify_icon_data.h"

// After windows_api.h, which the header brings:
#include <bcrypt.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/win32/window_handle.h"

namespace stampix::win32 {
namespace {

// Writes the lowest byte first: 88 (0x58) at offset 0 becomes 58 00 00 00. Nothing checks the
// range, so offset + 3 must stay inside the record.
void PutLittleEndian(std::array<std::uint8_t, kNotifyIconRecordSize>& out, std::size_t offset,
                     std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) {
    out[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// The tips are plain ASCII; anything beyond it would have no agreed byte in
// every ANSI code page, so it is marked rather than guessed.
std::uint8_t ToAnsi(char16_t c) { return c < 0x80 ? static_cast<std::uint8_t>(c) : '?'; }

}  // namespace

NotifyIconDataA BuildNotifyIconData(const TrayIconRecord& icon, std::uint32_t iconHandle) {
  NotifyIconDataA data;
  data.cbSize = kNotifyIconRecordSize;
  data.hWnd = icon.window;
  data.uID = kTrayIconId;
  data.uFlags = kTrayFlags;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = iconHandle;

  // The tip in its 64-character form: text, one NUL, spaces. A longer text
  // keeps its first 63 characters and the NUL.
  std::u16string tip = icon.tip.substr(0, kTrayTipBytes - 1);
  // For the tip "abc" the NUL lands at index 3 and spaces fill indexes 4 to 63.
  tip.push_back(u'\0');
  tip.resize(kTrayTipBytes, u' ');
  for (std::size_t i = 0; i < kTrayTipBytes; ++i) data.szTip[i] = ToAnsi(tip[i]);
  return data;
}

std::array<std::uint8_t, kNotifyIconRecordSize> SerializeNotifyIconData(
    const NotifyIconDataA& data) {
  std::array<std::uint8_t, kNotifyIconRecordSize> out{};
  PutLittleEndian(out, 0, data.cbSize);
  PutLittleEndian(out, 4, data.hWnd);
  PutLittleEndian(out, 8, data.uID);
  PutLittleEndian(out, 12, data.uFlags);
  PutLittleEndian(out, 16, data.uCallbackMessage);
  PutLittleEndian(out, 20, data.hIcon);
  // Six fields of 4 bytes end at byte 24, and 24 + 64 fills the 88 bytes exactly.
  for (std::size_t i = 0; i < kTrayTipBytes; ++i) out[24 + i] = data.szTip[i];
  return out;
}

}  // namespace stampix::win32

namespace stampix::win32 {
namespace {

// Our own namespace for the name-based identifiers of tray icons.
constexpr std::array<std::uint8_t, 16> kTrayGuidNamespace{
    0x5b, 0x0e, 0x7c, 0x2a, 0x91, 0x4d, 0x4f, 0x63, 0xa8, 0x1c, 0x3e, 0x57, 0xd2, 0x06, 0xb4, 0x9f};

struct AlgorithmCloser {
  void operator()(BCRYPT_ALG_HANDLE algorithm) const {
    ::BCryptCloseAlgorithmProvider(algorithm, 0);
  }
};
using UniqueAlgorithm = std::unique_ptr<void, AlgorithmCloser>;

// Gives nullopt when the provider does not open or the hashing fails; TrayIconGuid then falls back
// to the namespace bytes. The bytes come by value because BCryptHash takes a pointer to non-const
// data.
std::optional<std::array<std::uint8_t, 20>> Sha1(std::vector<std::uint8_t> bytes) {
  BCRYPT_ALG_HANDLE opened = nullptr;
  if (!BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA1_ALGORITHM, nullptr, 0))) {
    return std::nullopt;
  }
  // Takes ownership only after a successful open, so both returns below close the provider.
  const UniqueAlgorithm algorithm(opened);
  std::array<std::uint8_t, 20> digest{};
  const NTSTATUS status =
      ::BCryptHash(algorithm.get(), nullptr, 0, bytes.data(), static_cast<ULONG>(bytes.size()),
                   digest.data(), static_cast<ULONG>(digest.size()));
  if (!BCRYPT_SUCCESS(status)) return std::nullopt;
  return digest;
}

// Cuts the text to the field and always ends it with a NUL: a field of 64 units keeps the first 63
// of a 70-unit text.
template <std::size_t N>
void CopyText(wchar_t (&field)[N], std::u16string_view text) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), length, field);
  field[length] = L'\0';
}

// Leaves every field not set here at zero, so callers add only what their message needs.
NOTIFYICONDATAW IdentityOf(const TrayIconRecord& icon, const GUID& guid) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = ToHwnd(icon.window);
  data.uID = kTrayIconId;
  data.uFlags = NIF_GUID;
  data.guidItem = guid;
  return data;
}

}  // namespace

GUID TrayIconGuid(std::wstring_view exePath) {
  std::wstring folded(exePath);
  // Folding to upper case makes two spellings of one path that differ only in case hash alike.
  if (!folded.empty()) ::CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
  std::vector<std::uint8_t> name(kTrayGuidNamespace.begin(), kTrayGuidNamespace.end());
  // Each unit goes in low byte first, after the namespace: "A" adds 41 00. Another byte order
  // would give every install a new identifier.
  for (const wchar_t unit : folded) {
    name.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    name.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  std::array<std::uint8_t, 20> digest{};
  if (const auto hashed = Sha1(std::move(name))) {
    digest = *hashed;
  } else {
    // Without a hash every install shares one identifier, which still works
    // for the one that runs; better than no icon.
    std::copy(kTrayGuidNamespace.begin(), kTrayGuidNamespace.end(), digest.begin());
  }
  // Only the marked bits change: 0xAB in byte 6 becomes 0x5B, and 0xFF in byte 8 becomes 0xBF.
  digest[6] = static_cast<std::uint8_t>((digest[6] & 0x0F) | 0x50);  // version 5
  digest[8] = static_cast<std::uint8_t>((digest[8] & 0x3F) | 0x80);  // RFC 4122 variant
  GUID guid{};
  // The digest is read as big-endian numbers, so the GUID's written form shows its bytes in order.
  // The last 4 of the 20 bytes are not used.
  guid.Data1 = static_cast<unsigned long>(digest[0]) << 24 |
               static_cast<unsigned long>(digest[1]) << 16 |
               static_cast<unsigned long>(digest[2]) << 8 | digest[3];
  guid.Data2 = static_cast<unsigned short>(digest[4] << 8 | digest[5]);
  guid.Data3 = static_cast<unsigned short>(digest[6] << 8 | digest[7]);
  std::copy(digest.begin() + 8, digest.begin() + 16, guid.Data4);
  return guid;
}

NOTIFYICONDATAW BuildNotifyIconDataW(const TrayIconRecord& icon, HICON picture, const GUID& guid) {
  NOTIFYICONDATAW data = IdentityOf(icon, guid);
  // Replaces the flags of IdentityOf, NIF_GUID being among the new ones; BuildNotificationData
  // adds to them instead.
  data.uFlags = kTrayFlagsVersion4;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = picture;
  CopyText(data.szTip, icon.tip);
  data.uVersion = NOTIFYICON_VERSION_4;
  return data;
}

NOTIFYICONDATAW BuildNotificationData(const TrayIconRecord& icon, const GUID& guid,
                                      std::u16string_view title, std::u16string_view text) {
  NOTIFYICONDATAW data = IdentityOf(icon, guid);
  data.uFlags |= NIF_INFO;
  CopyText(data.szInfoTitle, title);
  CopyText(data.szInfo, text);
  data.dwInfoFlags = NIIF_INFO | NIIF_RESPECT_QUIET_TIME;
  return data;
}

// For an lParam of 0x00640202 the high word gives id 100 and the low word WM_LBUTTONUP, so the
// result is a left release of icon 100.
std::optional<TrayCallback> TranslateVersion4Callback(LPARAM lParam) {
  const auto id = static_cast<std::uint32_t>(HIWORD(lParam));
  switch (LOWORD(lParam)) {
    case WM_LBUTTONDOWN:
    case NIN_KEYSELECT:
      return TrayCallback{id, TrayClick::kLeftPress};
    case WM_LBUTTONUP:
      return TrayCallback{id, TrayClick::kLeftRelease};
    case WM_LBUTTONDBLCLK:
      return TrayCallback{id, TrayClick::kLeftDoubleClick};
    case WM_CONTEXTMENU:
      return TrayCallback{id, TrayClick::kRightPress};
    default:
      return std::nullopt;
  }
}

// Here the raw right press does count, as no WM_CONTEXTMENU is looked for in this format.
std::optional<TrayClick> ClickOfMouseMessage(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return TrayClick::kLeftPress;
    case WM_LBUTTONUP:
      return TrayClick::kLeftRelease;
    case WM_LBUTTONDBLCLK:
      return TrayClick::kLeftDoubleClick;
    case WM_RBUTTONDOWN:
      return TrayClick::kRightPress;
    default:
      return std::nullopt;
  }
}

}  // namespace stampix::win32
