/*
 * Checks a caption one UTF-16 unit at a time against a fixed set of white space; an empty caption
 * has no unit that fails and so counts as blank.
 */
#include "core/tracker/blank_caption.h"

#include <algorithm>

namespace stampix {

namespace {

// Unicode's White_Space characters.
bool IsWhiteSpace(char16_t unit) {
  switch (unit) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u' ':
    case u'\u0085':
    case u'\u00A0':
    case u'\u1680':
    case u'\u2028':
    case u'\u2029':
    case u'\u202F':
    case u'\u205F':
    case u'\u3000':
      return true;
    default:
      // U+200B, the zero width space, lies just past this range and counts as text.
      return unit >= u'\u2000' && unit <= u'\u200A';
  }
}

}  // namespace

bool IsBlankCaption(std::u16string_view caption) {
  return std::all_of(caption.begin(), caption.end(), IsWhiteSpace);
}

}  // namespace stampix
