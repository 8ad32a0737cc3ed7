#pragma once

#include <map>
#include <string>
#include <string_view>

namespace stampix {

// The text of an INI file in the form QSettings writes (UTF-8, [Group]
// lines, key=value with backslash escapes and optional double quotes), so
// that files of earlier versions read the same. One group is taken apart;
// the rest of the file is kept byte for byte.
struct IniText {
  using Section = std::map<std::u16string, std::u16string, std::less<>>;

  // Everything before the group, and everything after it (other groups,
  // comments), unchanged.
  std::string before;
  std::string after;
  Section section;
  bool hadSection = false;
};

// Never fails: lines that make no sense are skipped, bytes that are not
// UTF-8 become U+FFFD.
IniText ParseIni(std::string_view bytes, std::u16string_view group);

// The file with the group written anew from text.section (sorted by key),
// in the place where the group stood.
std::string SerializeIni(const IniText& text, std::u16string_view group);

// One value as it stands after "key=", and back.
std::string EscapeIniValue(std::u16string_view value);
std::u16string UnescapeIniValue(std::string_view raw);

}  // namespace stampix
