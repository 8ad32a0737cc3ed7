// Build-time tool: writes the icon files from the portable pictures.
// Usage: make_icon_files DIRECTORY
//   DIRECTORY/stampix.ico    the window's icon, six images
//   DIRECTORY/tray_on.ico    the 16-pixel tray pictures, as the end-to-end
//   DIRECTORY/tray_off.ico   tests look for them on screen
//   DIRECTORY/tray_on_24.ico the one the shell shows at 150 %
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/icon_files/ico_writer.h"
#include "platform/win32/tray_icon_images.h"
#include "tray/tray_pictures.h"

namespace {

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(path.c_str());
    return false;
  }
  const bool written = std::fwrite(data, 1, size, out) == size;
  if (std::fclose(out) != 0 || !written) {
    std::perror(path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon_files DIRECTORY\n");
    return 2;
  }
  const std::string directory = argv[1];
  using stampix::ClockIconImage;
  using stampix::TrayPictureKind;
  using stampix::win32::IcoImage;
  const stampix::RgbaImage i16 = ClockIconImage(16), i32 = ClockIconImage(32),
                           i48 = ClockIconImage(48);
  // 16, 32 and 48 pixels, each in 16 and in 256 colours.
  const IcoImage images[] = {{&i16, 4}, {&i32, 4}, {&i48, 4}, {&i16, 8}, {&i32, 8}, {&i48, 8}};
  const std::vector<std::uint8_t> window = stampix::win32::WriteIcoFile(images);
  const auto trayFile = [](TrayPictureKind kind, int size) {
    const stampix::RgbaImage image = stampix::win32::TrayIconImage(kind, size);
    const IcoImage one[] = {{&image, 8}};
    return stampix::win32::WriteIcoFile(one);
  };
  const std::vector<std::uint8_t> on = trayFile(TrayPictureKind::kEnabled, 16);
  const std::vector<std::uint8_t> off = trayFile(TrayPictureKind::kDisabled, 16);
  const std::vector<std::uint8_t> on24 = trayFile(TrayPictureKind::kEnabled, 24);
  const bool ok = WriteFile(directory + "/stampix.ico", window.data(), window.size()) &&
                  WriteFile(directory + "/tray_on.ico", on.data(), on.size()) &&
                  WriteFile(directory + "/tray_off.ico", off.data(), off.size()) &&
                  WriteFile(directory + "/tray_on_24.ico", on24.data(), on24.size());
  return ok ? 0 : 1;
}
