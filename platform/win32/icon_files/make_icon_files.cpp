// Build-time tool: writes the window's icon file from the portable pictures.
// Usage: make_icon_files OUTPUT.ico
#include <cstdio>
#include <vector>

#include "platform/win32/icon_files/ico_writer.h"
#include "tray/tray_pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon_files OUTPUT.ico\n");
    return 2;
  }
  using stampix::ClockIconImage;
  using stampix::win32::IcoImage;
  const stampix::RgbaImage i16 = ClockIconImage(16), i32 = ClockIconImage(32),
                           i48 = ClockIconImage(48);
  // Six images: 16, 32 and 48 pixels, each in 16 and in 256 colours.
  const IcoImage images[] = {{&i16, 4}, {&i32, 4}, {&i48, 4}, {&i16, 8}, {&i32, 8}, {&i48, 8}};
  const std::vector<std::uint8_t> file = stampix::win32::WriteIcoFile(images);

  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
