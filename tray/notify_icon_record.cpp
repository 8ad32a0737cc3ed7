#include "tray/notify_icon_record.h"

namespace stampix {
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

std::u16string_view TipText(bool timerEnabled) {
  return timerEnabled ? kTipStampingOn : kTipStampingOff;
}

NotifyIconDataA BuildNotifyIconData(WindowHandle form, PictureHandle icon, bool timerEnabled) {
  NotifyIconDataA data;
  data.cbSize = kNotifyIconRecordSize;
  data.hWnd = form;
  data.uID = kTrayIconId;
  data.uFlags = kTrayFlags;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = icon;

  // The tip in its own 64-character form: text, one NUL, spaces.
  std::u16string tip(TipText(timerEnabled));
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

}  // namespace stampix
