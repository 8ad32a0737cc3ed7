// Parses arbitrary bytes as the title properties a caption record keeps.
// What parses is a record Serialize writes back byte for byte, and what
// Serialize writes parses to the same properties.
#include <cstdlib>
#include <string_view>

#include "platform/x11/x11_title_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace stampix;
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  const std::optional<TitleProperties> parsed = ParseTitleProperties(input);
  if (!parsed) return 0;
  const std::string written = SerializeTitleProperties(*parsed);
  if (written != input) std::abort();
  const std::optional<TitleProperties> again = ParseTitleProperties(written);
  if (!again || *again != *parsed) std::abort();
  return 0;
}
