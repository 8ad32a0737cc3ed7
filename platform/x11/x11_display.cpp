#include "platform/x11/x11_display.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/randr.h>

#include <string_view>
#include <vector>

#include "platform/x11/xcb_reply.h"

namespace stampix {

namespace {

// Xlib's default handler exits on any protocol error (BadWindow when a
// window goes away mid-tick); errors here are expected and handled by the
// caller through xcb.
int IgnoreXlibError(Display*, XErrorEvent*) { return 0; }

// Xlib's default would exit the process when the server goes away (even
// inside XCloseDisplay); returning from both handlers lets the program
// notice through xcb and end in order.
int ReportIoError(Display*) { return 0; }
void KeepRunningOnIoError(Display*, void*) {}

struct StringListDeleter {
  void operator()(char** list) const { XFreeStringList(list); }
};

struct XlibDeleter {
  void operator()(unsigned char* data) const { XFree(data); }
};

// XWayland names its outputs so; no other server does.
bool HasXWaylandOutput(xcb_connection_t* connection, xcb_window_t root) {
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
  if (randr == nullptr || randr->present == 0) {
    return false;
  }
  const XcbPtr<xcb_randr_get_screen_resources_current_reply_t> resources(
      xcb_randr_get_screen_resources_current_reply(
          connection, xcb_randr_get_screen_resources_current(connection, root), nullptr));
  if (!resources) {
    return false;
  }
  const xcb_randr_output_t* outputs =
      xcb_randr_get_screen_resources_current_outputs(resources.get());
  const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
  std::vector<xcb_randr_get_output_info_cookie_t> cookies;
  cookies.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    cookies.push_back(
        xcb_randr_get_output_info(connection, outputs[i], resources->config_timestamp));
  }
  bool found = false;
  for (const xcb_randr_get_output_info_cookie_t cookie : cookies) {
    const XcbPtr<xcb_randr_get_output_info_reply_t> info(
        xcb_randr_get_output_info_reply(connection, cookie, nullptr));
    if (!info) {
      continue;
    }
    const std::string_view name(
        reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
        static_cast<std::size_t>(xcb_randr_get_output_info_name_length(info.get())));
    found = found || name.starts_with("XWAYLAND");
  }
  return found;
}

}  // namespace

void X11Display::InstallErrorHandlers() {
  XSetErrorHandler(IgnoreXlibError);
  XSetIOErrorHandler(ReportIoError);
}

std::unique_ptr<X11Display> X11Display::Open(const char* name) {
  InstallErrorHandlers();
  Display* display = XOpenDisplay(name);
  if (display == nullptr) {
    return nullptr;
  }
  XSetIOErrorExitHandler(display, KeepRunningOnIoError, nullptr);
  XSetEventQueueOwner(display, XCBOwnsEventQueue);
  xcb_connection_t* connection = XGetXCBConnection(display);
  const std::optional<X11Atoms> atoms = X11Atoms::Intern(connection);
  if (!atoms) {
    XCloseDisplay(display);
    return nullptr;
  }
  const auto root = static_cast<xcb_window_t>(DefaultRootWindow(display));
  std::unique_ptr<X11Display> opened(new X11Display(display, connection, root, *atoms));
  opened->onXWayland_ = HasXWaylandOutput(connection, root);
  return opened;
}

X11Display::X11Display(Display* display, xcb_connection_t* connection, xcb_window_t root,
                       const X11Atoms& atoms)
    : display_(display), connection_(connection), root_(root), atoms_(atoms) {}

X11Display::~X11Display() { XCloseDisplay(display_); }

std::optional<std::string> X11Display::CompoundTextToUtf8(std::string_view bytes) const {
  if (Broken()) {
    return std::nullopt;
  }
  std::vector<unsigned char> value(bytes.begin(), bytes.end());
  value.push_back(0);
  XTextProperty property{};
  property.value = value.data();
  property.encoding = atoms_.compoundText;
  property.format = 8;
  property.nitems = bytes.size();
  char** raw = nullptr;
  int count = 0;
  // A positive result counts characters that had no UTF-8 form; the text
  // is still usable.
  const int status = Xutf8TextPropertyToTextList(display_, &property, &raw, &count);
  std::unique_ptr<char*, StringListDeleter> list(raw);
  if (status < 0) {
    return std::nullopt;
  }
  if (count <= 0 || list == nullptr) {
    return std::string();
  }
  return std::string(list.get()[0]);
}

std::optional<std::string> X11Display::Utf8ToCompoundText(const std::string& utf8) const {
  if (Broken()) {
    return std::nullopt;
  }
  std::string text = utf8;
  char* list[] = {text.data()};
  XTextProperty property{};
  const int status = Xutf8TextListToTextProperty(display_, list, 1, XCompoundTextStyle, &property);
  std::unique_ptr<unsigned char, XlibDeleter> value(property.value);
  if (status < 0 || value == nullptr) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(value.get()), property.nitems);
}

}  // namespace stampix
