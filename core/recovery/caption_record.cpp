#include "core/recovery/caption_record.h"

#include <utility>

namespace stampix {
namespace {

constexpr std::string_view kMagicVersion1{"STPXCAP\x01", 8};
constexpr std::string_view kMagic{"STPXCAP\x02", 8};

class Writer {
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

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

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

}  // namespace

std::string SerializeCaptionRecord(const CaptionRecord& record) {
  Writer out;
  out.Raw(kMagic);
  out.U8(record.inputs.ampm ? 1 : 0);
  out.Text(record.inputs.templateText);
  out.Text(record.inputs.directory);
  out.U32(static_cast<std::uint32_t>(record.inputs.rules.size()));
  for (const auto& rule : record.inputs.rules) out.Text(rule);
  out.U32(static_cast<std::uint32_t>(record.windows.size()));
  for (const auto& window : record.windows) {
    out.U32(window.window);
    out.U64(window.identity);
    out.Text(window.ownCaption);
    out.Bytes(window.nativeTitle);
  }
  return out.Take();
}

std::optional<CaptionRecord> ParseCaptionRecord(std::string_view bytes) {
  Reader in(bytes);
  const bool version1 = in.Raw(kMagicVersion1);
  if (!version1 && !in.Raw(kMagic)) return std::nullopt;
  CaptionRecord record;
  auto ampm = in.Unsigned(1);
  if (!ampm || *ampm > 1) return std::nullopt;
  record.inputs.ampm = *ampm == 1;
  auto templateText = in.Text();
  auto directory = in.Text();
  if (!templateText || !directory) return std::nullopt;
  record.inputs.templateText = std::move(*templateText);
  record.inputs.directory = std::move(*directory);

  auto ruleCount = in.Unsigned(4);
  if (!ruleCount || *ruleCount > kMaxRecordedRules) return std::nullopt;
  for (std::uint64_t i = 0; i < *ruleCount; ++i) {
    auto rule = in.Text();
    if (!rule) return std::nullopt;
    record.inputs.rules.push_back(std::move(*rule));
  }

  auto windowCount = in.Unsigned(4);
  if (!windowCount || *windowCount > kMaxRecordedWindows) return std::nullopt;
  for (std::uint64_t i = 0; i < *windowCount; ++i) {
    auto handle = in.Unsigned(4);
    auto identity = in.Unsigned(8);
    if (!handle || !identity) return std::nullopt;
    auto caption = in.Text();
    if (!caption) return std::nullopt;
    auto native = version1 ? std::optional<std::string>(std::string()) : in.Bytes();
    if (!native) return std::nullopt;
    record.windows.push_back(
        {static_cast<WindowHandle>(*handle), *identity, std::move(*caption), std::move(*native)});
  }
  if (!in.AtEnd()) return std::nullopt;
  return record;
}

}  // namespace stampix
