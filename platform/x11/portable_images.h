#pragma once

#include <QIcon>
#include <QImage>

#include "tray/tray_pictures.h"

namespace stampix {

QImage TrayPictureImage(TrayPictureKind kind, int size = kTrayPictureSize);
QImage ClockImage(int size);

// Tray pictures are pixel art, never scaled: the icon draws the picture
// for whatever size a tray asks (TrayPictureAt), and names
// kTrayPictureSizes as its sizes.
QIcon TrayPictureIcon(TrayPictureKind kind);
QIcon WindowIcon();

}  // namespace stampix
