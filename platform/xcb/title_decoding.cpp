#include "platform/xcb/title_decoding.h"

#include <algorithm>

#include "core/text/utf8.h"

namespace stampix {

namespace {

std::u16string Latin1ToUtf16(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  }
  return text;
}

// What a STRING property may hold: tab, newline and Latin-1's graphic
// characters, no other control.
constexpr bool IsLatin1StringCharacter(char32_t c) {
  return c == 0x09 || c == 0x0A || (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF);
}

// Compound text starts with ASCII in GL and the Latin-1 right half in GR;
// only escape sequences (and CSI) switch away from that.
bool IsPlainLatin1CompoundText(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return IsLatin1StringCharacter(static_cast<unsigned char>(c)); });
}

std::string_view UpToNul(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

}  // namespace

std::u16string DecodeTitleProperty(TitleEncoding encoding, std::uint8_t format,
                                   std::string_view bytes, const CompoundTextToUtf8& compound) {
  if (format != 8) {
    return {};
  }
  switch (encoding) {
    case TitleEncoding::kUtf8String:
      return Utf8ToUtf16(UpToNul(bytes));
    case TitleEncoding::kLatin1String:
      return Latin1ToUtf16(UpToNul(bytes));
    case TitleEncoding::kCompoundText: {
      const std::string_view first = UpToNul(bytes);
      if (IsPlainLatin1CompoundText(first)) {
        return Latin1ToUtf16(first);
      }
      if (!compound) {
        return {};
      }
      const std::optional<std::string> utf8 = compound(first);
      return utf8 ? Utf8ToUtf16(UpToNul(*utf8)) : std::u16string();
    }
    case TitleEncoding::kOther:
      break;
  }
  return {};
}

bool FitsLatin1String(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), IsLatin1StringCharacter);
}

std::string ToLatin1String(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (const char16_t c : text) {
    bytes.push_back(static_cast<char>(static_cast<unsigned char>(c)));
  }
  return bytes;
}

}  // namespace stampix
