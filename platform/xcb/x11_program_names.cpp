#include "platform/xcb/x11_program_names.h"

#include <unistd.h>

#include <array>
#include <fstream>
#include <string>

#include "core/text/utf8.h"
#include "platform/xcb/xcb_reply.h"

namespace stampix {
namespace {

std::string PropertyBytes(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                          xcb_atom_t type) {
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, window, property, type, 0, 1024);
  const XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
  if (!reply || reply->type != type || reply->format != 8) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::string HostName() {
  std::array<char, 256> name{};
  if (::gethostname(name.data(), name.size() - 1) != 0) return {};
  return name.data();
}

}  // namespace

std::string_view ClassPartOfWmClass(std::string_view value) {
  const std::size_t end = value.find('\0');
  if (end == std::string_view::npos) return {};
  std::string_view rest = value.substr(end + 1);
  return rest.substr(0, rest.find('\0'));
}

std::string X11ProgramNames::ProcessNameOf(xcb_window_t window) {
  xcb_connection_t* connection = display_.connection();
  // A pid means something only on the machine the program runs on.
  std::string machine =
      PropertyBytes(connection, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING);
  if (!machine.empty() && machine.back() == '\0') machine.pop_back();
  if (!machine.empty() && machine != HostName()) return {};

  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, window, display_.atoms().netWmPid, XCB_ATOM_CARDINAL, 0, 1);
  const XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) return {};
  const std::uint32_t pid = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  if (pid == 0) return {};
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

std::u16string X11ProgramNames::ProgramOf(WindowHandle window) {
  if (window == 0) return {};
  const std::string wmClass =
      PropertyBytes(display_.connection(), window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
  const std::string_view className = ClassPartOfWmClass(wmClass);
  if (!className.empty()) {
    // WM_CLASS is a STRING, which is Latin-1: each byte is its own code point.
    std::u16string name;
    for (const char c : className) name += static_cast<char16_t>(static_cast<unsigned char>(c));
    return name;
  }
  return Utf8ToUtf16(ProcessNameOf(window));
}

}  // namespace stampix
