#include "tray/notify_icon_record.h"

namespace stampix {

std::u16string_view TipText(bool timerEnabled) {
  return timerEnabled ? kTipStampingOn : kTipStampingOff;
}

TrayIconRecord BuildTrayIconRecord(WindowHandle form, TrayPicture picture, bool timerEnabled) {
  return TrayIconRecord{
      .window = form, .picture = picture, .tip = std::u16string(TipText(timerEnabled))};
}

}  // namespace stampix
