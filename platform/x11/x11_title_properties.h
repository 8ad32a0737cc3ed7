#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace stampix {

// One title property as the window holds it, kept byte for byte so that a
// restore can put back exactly what was there.
struct TitleProperty {
  bool present = false;
  xcb_atom_t type = XCB_ATOM_NONE;
  std::uint8_t format = 0;
  std::string bytes;

  bool operator==(const TitleProperty&) const = default;
};

struct TitleProperties {
  TitleProperty netWmName;  // _NET_WM_NAME
  TitleProperty wmName;     // WM_NAME

  bool operator==(const TitleProperties&) const = default;
};

// Part 0 is _NET_WM_NAME, part 1 WM_NAME.
inline TitleProperty& PartOf(TitleProperties& properties, std::size_t part) {
  return part == 0 ? properties.netWmName : properties.wmName;
}
inline const TitleProperty& PartOf(const TitleProperties& properties, std::size_t part) {
  return part == 0 ? properties.netWmName : properties.wmName;
}

// What a GetProperty reply holds; absent for no reply or no property.
TitleProperty PropertyFromReply(const xcb_get_property_reply_t* reply);

// The title properties in the form the caption record keeps them; nullopt
// for bytes that are not such a record.
std::string SerializeTitleProperties(const TitleProperties& properties);
std::optional<TitleProperties> ParseTitleProperties(std::string_view bytes);

}  // namespace stampix
