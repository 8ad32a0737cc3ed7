#include "platform/win32/notify_icon_data.h"

namespace stampix::win32 {
namespace {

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
  data.uID = icon.id;
  data.uFlags = kTrayFlags;
  data.uCallbackMessage = icon.callbackMessage;
  data.hIcon = iconHandle;

  // The tip in its 64-character form: text, one NUL, spaces. A longer text
  // keeps its first 63 characters and the NUL.
  std::u16string tip = icon.tip.substr(0, kTrayTipBytes - 1);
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
  for (std::size_t i = 0; i < kTrayTipBytes; ++i) out[24 + i] = data.szTip[i];
  return out;
}

}  // namespace stampix::win32
