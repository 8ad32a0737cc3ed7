// Decodes arbitrary title property bytes in every encoding, with a compound
// text converter that answers with arbitrary bytes (or fails). The text that
// comes out holds no NUL, no lone surrogate, and no more units than the
// bytes it came from.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/xcb/title_decoding.h"

namespace {

bool WellFormed(const std::u16string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit == 0) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace stampix;
  FuzzedDataProvider data(bytes, size);
  const auto encoding = static_cast<TitleEncoding>(data.ConsumeIntegralInRange(0, 3));
  const auto format = data.ConsumeBool() ? std::uint8_t{8} : data.ConsumeIntegral<std::uint8_t>();
  const bool converterWorks = data.ConsumeBool();
  const std::string converted = data.ConsumeRandomLengthString(512);
  const std::string property = data.ConsumeRemainingBytesAsString();

  const CompoundTextToUtf8 compound = [&](std::string_view) -> std::optional<std::string> {
    if (!converterWorks) return std::nullopt;
    return converted;
  };
  const std::u16string text = DecodeTitleProperty(encoding, format, property, compound);
  if (!WellFormed(text)) std::abort();
  const std::size_t source = encoding == TitleEncoding::kCompoundText
                                 ? std::max(property.size(), converted.size())
                                 : property.size();
  if (text.size() > source) std::abort();
  if (format != 8 && !text.empty()) std::abort();
  return 0;
}
