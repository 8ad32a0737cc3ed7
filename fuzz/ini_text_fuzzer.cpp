// Parses arbitrary bytes as a settings file. Writing the result and
// parsing it again must give the same keys and values and the same kept
// text, and writing that gives the same file: a save never changes what it
// does not mean to. Every text value survives escaping unchanged.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "platform/posix/ini_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string value = input.ConsumeRandomLengthString(256);
  std::u16string units;
  for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
    units += static_cast<char16_t>(static_cast<unsigned char>(value[i]) |
                                   static_cast<unsigned char>(value[i + 1]) << 8);
  }
  if (stampix::UnescapeIniValue(stampix::EscapeIniValue(units)) != units) std::abort();

  const std::string file = input.ConsumeRemainingBytesAsString();
  const stampix::IniText first = stampix::ParseIni(file, u"Stampix");
  const std::string written = stampix::SerializeIni(first, u"Stampix");
  const stampix::IniText second = stampix::ParseIni(written, u"Stampix");
  if (second.section != first.section || second.before != first.before ||
      second.after != first.after) {
    std::abort();
  }
  if (stampix::SerializeIni(second, u"Stampix") != written) std::abort();
  return 0;
}
