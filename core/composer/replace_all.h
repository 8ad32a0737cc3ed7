#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace stampix {

// No composed or intermediate text grows beyond this many UTF-16 units;
// rules like "a>>>aa" would otherwise grow a caption without bound.
inline constexpr std::size_t kMaxComposedLength = 65536;

// Replaces every occurrence of find in text, scanning from the start and
// continuing behind each occurrence, so inserted text is not rescanned.
// An empty find leaves text unchanged. The result is cut at
// kMaxComposedLength without leaving a lone high surrogate at its end.
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view find,
                          std::u16string_view replacement);

// Same, in place; scratch is reused between calls to avoid allocations.
void ReplaceAllInPlace(std::u16string& text, std::u16string_view find,
                       std::u16string_view replacement, std::u16string& scratch);

// Cuts text to at most maxLength units without splitting a surrogate pair.
void TruncateClean(std::u16string& text, std::size_t maxLength);

}  // namespace stampix
