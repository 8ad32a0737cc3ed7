/*
 * Converts a caption record to bytes and back. Writer and parser must keep the same field order:
 * magic, flag, template, directory, counted rules, counted windows. The parser returns a whole
 * record or nothing, checking each field before using it.
 */
#include "core/recovery/caption_record.h"

#include <utility>

#include "core/recovery/record_bytes.h"

namespace stampix {
namespace {

constexpr std::string_view kMagicVersion1{"STPXCAP\x01", 8};
// The last of the eight bytes tells the two layouts apart; new records always carry this one.
constexpr std::string_view kMagic{"STPXCAP\x02", 8};

}  // namespace

std::string SerializeCaptionRecord(const CaptionRecord& record) {
  RecordWriter out;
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
  RecordReader in(bytes);
  const bool version1 = in.Raw(kMagicVersion1);
  // The second comparison needs the first, when it fails, to leave the read position at the start.
  if (!version1 && !in.Raw(kMagic)) return std::nullopt;
  CaptionRecord record;
  auto ampm = in.Unsigned(1);
  // The writer puts only 0 or 1 here, so another value means the bytes are not a proper record.
  if (!ampm || *ampm > 1) return std::nullopt;
  record.inputs.ampm = *ampm == 1;
  auto templateText = in.Text();
  auto directory = in.Text();
  if (!templateText || !directory) return std::nullopt;
  record.inputs.templateText = std::move(*templateText);
  record.inputs.directory = std::move(*directory);

  auto ruleCount = in.Unsigned(4);
  // Checked before the loop, so a damaged count cannot make the list grow without limit: 255
  // passes, 256 is refused.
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
    // The first version has no such field; reading one there would eat into the next window's
    // bytes, so an empty title is used instead.
    auto native = version1 ? std::optional<std::string>(std::string()) : in.Bytes();
    if (!native) return std::nullopt;
    record.windows.push_back(
        {static_cast<WindowHandle>(*handle), *identity, std::move(*caption), std::move(*native)});
  }
  // Leftover bytes mean the counts and the content disagree, so the whole record is refused.
  if (!in.AtEnd()) return std::nullopt;
  return record;
}

}  // namespace stampix
