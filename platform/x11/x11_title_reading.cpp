/*
 * Reads a window's two title properties from the server, turns them into caption text, and encodes
 * new text for writing back. ReadTitleProperties asks for both parts and hands each reply to
 * PropertyFromReply; CaptionOf picks the part that counts, and Decode chooses the decoding from
 * its type. Encode goes the other way and looks at the property the window had to choose the type.
 * Bytes are kept as read, and only Decode interprets them.
 */
#include <algorithm>
#include <limits>

#include "core/text/utf8.h"
#include "platform/x11/title_decoding.h"
#include "platform/x11/x11_window_text.h"
#include "platform/x11/xcb_reply.h"

namespace stampix {

namespace {

// Enough for any usual title in one request; a longer one is read again
// whole, at whatever length the server holds.
constexpr std::uint32_t kFirstReadLongs = 1024;
constexpr int kLengthRereads = 4;

}  // namespace

TitleProperty PropertyFromReply(const xcb_get_property_reply_t* reply) {
  TitleProperty property;
  if (reply == nullptr || reply->type == XCB_ATOM_NONE) {
    return property;
  }
  // Present with no bytes is a title set to nothing, which is not the same as no property:
  // CaptionOf still picks an empty _NET_WM_NAME over WM_NAME.
  property.present = true;
  property.type = reply->type;
  property.format = reply->format;
  const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
  const int length = xcb_get_property_value_length(reply);
  if (length > 0) {
    property.bytes.assign(data, static_cast<std::size_t>(length));
  }
  return property;
}

xcb_atom_t X11WindowText::NameOf(std::size_t part) const {
  return part == kNetWmName ? atoms_.netWmName : static_cast<xcb_atom_t>(XCB_ATOM_WM_NAME);
}

std::optional<TitleProperties> X11WindowText::ReadTitleProperties(xcb_window_t window) {
  std::array<std::uint32_t, kParts> longs{kFirstReadLongs, kFirstReadLongs};
  TitleProperties properties;
  std::array<bool, kParts> done{};
  for (int attempt = 0; attempt <= kLengthRereads; ++attempt) {
    // Both requests go out before either reply is read, so a round costs one wait; a part that is
    // already done is not asked for again.
    std::array<xcb_get_property_cookie_t, kParts> cookies{};
    for (std::size_t part = 0; part < kParts; ++part) {
      if (!done[part]) {
        cookies[part] = xcb_get_property(connection_, 0, window, NameOf(part),
                                         XCB_GET_PROPERTY_TYPE_ANY, 0, longs[part]);
      }
    }
    ++roundTrips_;
    bool gone = false;
    for (std::size_t part = 0; part < kParts; ++part) {
      if (done[part]) {
        continue;
      }
      xcb_generic_error_t* rawError = nullptr;
      XcbPtr<xcb_get_property_reply_t> reply{
          xcb_get_property_reply(connection_, cookies[part], &rawError)};
      XcbPtr<xcb_generic_error_t> error{rawError};
      if (!reply) {
        // The loop goes on so that the other part's reply is collected too and does not stay
        // behind in xcb.
        gone = true;
        continue;
      }
      // One request reads a consistent value; a longer one than asked for
      // is asked for again whole.
      if (reply->bytes_after == 0 || attempt == kLengthRereads) {
        // The last round keeps what it got, cut or not, so a title that grows between reads cannot
        // hold the loop.
        PartOf(properties, part) = PropertyFromReply(reply.get());
        done[part] = true;
      } else {
        // 4096 bytes read with 905 left make 5001, rounded up to 1251 longs, which is 5004 bytes.
        // The sum is 64-bit so that it cannot wrap.
        const std::uint64_t total =
            static_cast<std::uint64_t>(xcb_get_property_value_length(reply.get())) +
            reply->bytes_after;
        longs[part] = static_cast<std::uint32_t>(
            std::min<std::uint64_t>((total + 3) / 4, std::numeric_limits<std::uint32_t>::max()));
      }
    }
    if (gone) {
      return std::nullopt;
    }
    if (done[kNetWmName] && done[kWmName]) {
      break;
    }
  }
  return properties;
}

std::u16string X11WindowText::CaptionOf(const TitleProperties& properties) const {
  return Decode(properties.netWmName.present ? properties.netWmName : properties.wmName);
}

std::u16string X11WindowText::Decode(const TitleProperty& chosen) const {
  if (!chosen.present) {
    return {};
  }
  TitleEncoding encoding = TitleEncoding::kOther;
  if (chosen.type == atoms_.utf8String) {
    encoding = TitleEncoding::kUtf8String;
  } else if (chosen.type == XCB_ATOM_STRING) {
    encoding = TitleEncoding::kLatin1String;
  } else if (chosen.type == atoms_.compoundText) {
    encoding = TitleEncoding::kCompoundText;
  }
  return DecodeTitleProperty(encoding, chosen.format, chosen.bytes, [this](std::string_view bytes) {
    return display_.CompoundTextToUtf8(bytes);
  });
}

TitleProperty X11WindowText::Encode(Part part, const std::u16string& text,
                                    const TitleProperty& like) const {
  TitleProperty property{true, atoms_.utf8String, 8, Utf16ToUtf8(text)};
  // WM_NAME keeps the kind of type the window gave it: ICCCM's STRING or
  // COMPOUND_TEXT, or UTF8_STRING where the program itself used that.
  // (wlroots ignores a non-UTF-8 WM_NAME once it saw a UTF-8 one.)
  if (part == kWmName && !(like.present && like.type == atoms_.utf8String)) {
    // Latin-1 text goes out as STRING and other text as COMPOUND_TEXT; if that conversion fails,
    // the UTF-8 type and bytes set at the top remain.
    if (FitsLatin1String(text)) {
      property.type = XCB_ATOM_STRING;
      property.bytes = ToLatin1String(text);
    } else if (std::optional<std::string> compound = display_.Utf8ToCompoundText(property.bytes)) {
      property.type = atoms_.compoundText;
      property.bytes = std::move(*compound);
    }
  }
  return property;
}

}  // namespace stampix
