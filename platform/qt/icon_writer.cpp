// Build-time tool: writes the window icon as PNG files for the desktop's
// icon theme. Usage: stampix_icon_writer SIZE FILE [SIZE FILE]...
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/portable_images.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 != 1) {
    std::fputs("usage: stampix_icon_writer SIZE FILE [SIZE FILE]...\n", stderr);
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || !stampix::ClockImage(size).save(QString::fromLocal8Bit(argv[i + 1]), "PNG")) {
      std::fprintf(stderr, "stampix_icon_writer: cannot write %s at %s pixels\n", argv[i + 1],
                   argv[i]);
      return 1;
    }
  }
  return 0;
}
