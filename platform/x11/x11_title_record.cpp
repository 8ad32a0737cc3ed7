/*
 * Packs both title properties into a versioned byte string and reads it back, refusing a record
 * whose fields contradict each other. Both loops must visit the parts and fields in the same
 * order, since the code writes no labels.
 */
#include "core/recovery/record_bytes.h"
#include "platform/x11/x11_title_properties.h"

namespace stampix {

namespace {

constexpr std::uint8_t kTitleRecordVersion = 1;

}  // namespace

std::string SerializeTitleProperties(const TitleProperties& properties) {
  RecordWriter out;
  out.U8(kTitleRecordVersion);
  for (const TitleProperty* p : {&properties.netWmName, &properties.wmName}) {
    out.U8(p->present ? 1 : 0);
    out.U32(p->type);
    out.U8(p->format);
    out.Bytes(p->bytes);
  }
  return out.Take();
}

std::optional<TitleProperties> ParseTitleProperties(std::string_view bytes) {
  RecordReader in(bytes);
  if (in.Unsigned(1) != kTitleRecordVersion) return std::nullopt;
  TitleProperties properties;
  for (TitleProperty* p : {&properties.netWmName, &properties.wmName}) {
    const auto present = in.Unsigned(1);
    const auto type = in.Unsigned(4);
    const auto format = in.Unsigned(1);
    auto data = in.Bytes();
    if (!present || *present > 1 || !type || !format || !data) return std::nullopt;
    // A present property needs a type and whole units: 5 bytes in format 16 leave a remainder of 1
    // and are refused. The format is tested first, which keeps 0 out of the division.
    const bool sane = *present == 1 ? *type != XCB_ATOM_NONE &&
                                          (*format == 8 || *format == 16 || *format == 32) &&
                                          data->size() % (*format / 8) == 0
                                    : *type == XCB_ATOM_NONE && *format == 0 && data->empty();
    if (!sane) return std::nullopt;
    *p = TitleProperty{*present == 1, static_cast<xcb_atom_t>(*type),
                       static_cast<std::uint8_t>(*format), std::move(*data)};
  }
  if (!in.AtEnd()) return std::nullopt;
  return properties;
}

}  // namespace stampix
