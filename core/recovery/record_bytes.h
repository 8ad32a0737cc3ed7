#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace stampix {

// The little-endian byte form of the records that outlive a run (the caption
// record, and a binding's own titles inside it): numbers of fixed widths,
// UTF-16 text and byte strings with a 32-bit length before them. A reader
// checks every length against what is left before it allocates anything.
class RecordWriter {
 public:
  void U8(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }
  void U32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) U8(static_cast<std::uint8_t>(value >> shift));
  }
  void U64(std::uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) U8(static_cast<std::uint8_t>(value >> shift));
  }
  void Text(std::u16string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    for (char16_t unit : text) {
      U8(static_cast<std::uint8_t>(unit & 0xFF));
      U8(static_cast<std::uint8_t>(unit >> 8));
    }
  }
  void Raw(std::string_view bytes) { out_.append(bytes); }
  void Bytes(std::string_view bytes) {
    U32(static_cast<std::uint32_t>(bytes.size()));
    out_.append(bytes);
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

class RecordReader {
 public:
  explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

  bool Raw(std::string_view expected) {
    if (bytes_.substr(0, expected.size()) != expected) return false;
    bytes_.remove_prefix(expected.size());
    return true;
  }
  std::optional<std::uint64_t> Unsigned(int width) {
    if (bytes_.size() < static_cast<std::size_t>(width)) return std::nullopt;
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
      value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[i])) << (8 * i);
    }
    bytes_.remove_prefix(width);
    return value;
  }
  std::optional<std::u16string> Text() {
    auto length = Unsigned(4);
    // Checked against what is left before allocating anything.
    if (!length || *length > bytes_.size() / 2) return std::nullopt;
    std::u16string text(static_cast<std::size_t>(*length), u'\0');
    for (char16_t& unit : text) {
      unit = static_cast<char16_t>(static_cast<unsigned char>(bytes_[0]) |
                                   (static_cast<unsigned char>(bytes_[1]) << 8));
      bytes_.remove_prefix(2);
    }
    return text;
  }
  std::optional<std::string> Bytes() {
    auto length = Unsigned(4);
    if (!length || *length > bytes_.size()) return std::nullopt;
    std::string bytes(bytes_.substr(0, static_cast<std::size_t>(*length)));
    bytes_.remove_prefix(static_cast<std::size_t>(*length));
    return bytes;
  }
  bool AtEnd() const { return bytes_.empty(); }

 private:
  std::string_view bytes_;
};

}  // namespace stampix
