#pragma once

#include <QIcon>
#include <QImage>

#include "tray/tray_pictures.h"

namespace stampix {

QImage TrayPictureImage(TrayPictureKind kind);
QImage ClockImage(int size);

// Tray pictures are pixel art: scaled only by whole factors, never smoothed.
QIcon TrayPictureIcon(TrayPictureKind kind);
QIcon WindowIcon();

}  // namespace stampix
