/*
 * Bounded search and replace on UTF-16 text, working on the caller's buffer. The text is first cut
 * to the bound, then one of three paths runs by size: equal lengths overwrite in place, a shorter
 * replacement compacts leftwards, and a longer one is built in scratch and swapped in. Only the
 * growing path can reach the bound again, so only it appends through the bounded helper.
 */
#include "core/composer/replace_all.h"

namespace stampix {
namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Appends as much of piece as the bound allows; false once the bound cut it.
bool AppendBounded(std::u16string& out, std::u16string_view piece) {
  // Relies on out never being longer than the bound; otherwise the unsigned subtraction would wrap
  // to a huge room.
  const std::size_t room = kMaxComposedLength - out.size();
  if (piece.size() <= room) {
    out.append(piece);
    return true;
  }
  out.append(piece.substr(0, room));
  return false;
}

}  // namespace

void TruncateClean(std::u16string& text, std::size_t maxLength) {
  if (text.size() <= maxLength) return;
  text.resize(maxLength);
  // The cut may have removed the second half of a pair, so the result can be one unit shorter than
  // maxLength.
  if (!text.empty() && IsHighSurrogate(text.back())) text.pop_back();
}

void ReplaceAllInPlace(std::u16string& text, std::u16string_view find,
                       std::u16string_view replacement, std::u16string& scratch) {
  TruncateClean(text, kMaxComposedLength);
  if (find.empty()) return;
  std::size_t pos = text.find(find);
  if (pos == std::u16string::npos) return;

  if (find.size() == replacement.size()) {
    do {
      replacement.copy(text.data() + pos, replacement.size());
      pos = text.find(find, pos + find.size());
    } while (pos != std::u16string::npos);
    return;
  }

  if (replacement.size() < find.size()) {
    // Shrinking: the write position never overtakes the read position.
    using Traits = std::char_traits<char16_t>;
    char16_t* data = text.data();
    std::size_t write = pos;
    std::size_t read = pos;
    while (pos != std::u16string::npos) {
      // Replacing "abc" by "x" in "1abc2abc3": the second round moves "2" from 4 to 2 and puts "x"
      // at 3, then the rest lands at 4, giving "1x2x3".
      Traits::move(data + write, data + read, pos - read);
      write += pos - read;
      replacement.copy(data + write, replacement.size());
      write += replacement.size();
      read = pos + find.size();
      pos = text.find(find, read);
    }
    const std::size_t rest = text.size() - read;
    Traits::move(data + write, data + read, rest);
    text.resize(write + rest);
    return;
  }

  // source views text, so text must stay untouched until the swap.
  const std::u16string_view source = text;
  scratch.clear();
  std::size_t from = 0;
  bool fits = true;
  while (fits && pos != std::u16string_view::npos) {
    fits = AppendBounded(scratch, source.substr(from, pos - from)) &&
           AppendBounded(scratch, replacement);
    from = pos + find.size();
    pos = source.find(find, from);
  }
  if (fits) fits = AppendBounded(scratch, source.substr(from));
  // A failed append has filled scratch up to the bound, so back() has a unit to look at.
  if (!fits && IsHighSurrogate(scratch.back())) scratch.pop_back();
  text.swap(scratch);
}

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view find,
                          std::u16string_view replacement) {
  // One unit beyond the bound is kept so that TruncateClean still sees an over-long text and drops
  // a split pair.
  std::u16string result(text.substr(0, kMaxComposedLength + 1));
  std::u16string scratch;
  ReplaceAllInPlace(result, find, replacement, scratch);
  return result;
}

}  // namespace stampix
