#include "platform/xcb/x11_atoms.h"

#include <cstring>

#include "platform/xcb/xcb_reply.h"

namespace stampix {

std::optional<X11Atoms> X11Atoms::Intern(xcb_connection_t* connection) {
  X11Atoms atoms;
  // Send all requests first so that the whole list costs one round trip.
#define STAMPIX_X11_ATOM_REQUEST(member, name)    \
  const xcb_intern_atom_cookie_t member##Cookie = \
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  STAMPIX_X11_ATOM_LIST(STAMPIX_X11_ATOM_REQUEST)
#undef STAMPIX_X11_ATOM_REQUEST
  bool complete = true;
#define STAMPIX_X11_ATOM_REPLY(member, name)                             \
  if (XcbPtr<xcb_intern_atom_reply_t> reply{                             \
          xcb_intern_atom_reply(connection, member##Cookie, nullptr)}) { \
    atoms.member = reply->atom;                                          \
  } else {                                                               \
    complete = false;                                                    \
  }
  STAMPIX_X11_ATOM_LIST(STAMPIX_X11_ATOM_REPLY)
#undef STAMPIX_X11_ATOM_REPLY
  if (!complete) {
    return std::nullopt;
  }
  return atoms;
}

}  // namespace stampix
