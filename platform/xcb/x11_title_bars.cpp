#include "platform/xcb/x11_title_bars.h"

#include <optional>
#include <vector>

#include "platform/xcb/xcb_reply.h"

namespace stampix {

std::optional<std::vector<std::uint32_t>> Cardinals(xcb_connection_t* connection,
                                                    xcb_get_property_cookie_t cookie) {
  XcbPtr<xcb_get_property_reply_t> reply{xcb_get_property_reply(connection, cookie, nullptr)};
  if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 32) return std::nullopt;
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return std::vector<std::uint32_t>(values,
                                    values + xcb_get_property_value_length(reply.get()) / 4);
}

std::optional<FrameExtents> Extents(const std::optional<std::vector<std::uint32_t>>& values) {
  if (!values || values->size() < 4) return std::nullopt;
  return FrameExtents{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
}

TitleBarHints ReadTitleBarHints(xcb_connection_t* connection, const X11Atoms& atoms,
                                xcb_window_t window) {
  const auto property = [&](xcb_atom_t atom, xcb_atom_t type) {
    return xcb_get_property(connection, 0, window, atom, type, 0, 32);
  };
  const auto gtkCookie = property(atoms.gtkFrameExtents, XCB_ATOM_CARDINAL);
  const auto motifCookie = property(atoms.motifWmHints, XCB_GET_PROPERTY_TYPE_ANY);
  TitleBarHints hints;
  hints.gtkFrameExtents = Extents(Cardinals(connection, gtkCookie));
  if (const auto motif = Cardinals(connection, motifCookie); motif && motif->size() >= 3) {
    hints.motifFlags = (*motif)[0];
    hints.motifDecorations = (*motif)[2];
  }
  return hints;
}

bool X11TitleBars::DrawsOwnTitleBar(WindowHandle window) {
  if (window == 0 || windows_.ConnectionBroken()) return false;
  return stampix::DrawsOwnTitleBar(ReadTitleBarHints(display_.connection(), display_.atoms(),
                                                     static_cast<xcb_window_t>(window)));
}

}  // namespace stampix
