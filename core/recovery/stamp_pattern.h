#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/composer/surroundings.h"
#include "core/composer/token_values.h"
#include "core/recovery/caption_record.h"

namespace stampix {

// Every caption that composing inputs over ownCaption could give, whatever
// the clock read: the template with each time or date token turned into the
// shape of its value (digits, separators, the locale's names). Built without
// any clock, so a later run can recognise the stamp of an earlier one.
class StampPattern {
 public:
  StampPattern(const StampInputs& inputs, std::u16string_view ownCaption,
               const LocaleTexts& locale);

  bool Matches(std::u16string_view caption) const;

 private:
  struct Atom {
    enum class Kind { kLiteral, kDigits, kOneOf };
    explicit Atom(Kind k) : kind(k) {}
    Kind kind;
    std::u16string literal;
    int minDigits = 0;
    int maxDigits = 0;
    std::vector<std::u16string> choices;
  };

  void AppendLiteral(std::u16string_view text);
  void AppendDigits(int minDigits, int maxDigits);
  void AppendOneOf(std::vector<std::u16string> choices);
  void AppendToken(TokenKind kind, const LocaleTexts& locale, bool ampm);
  // Adds to `ends` every position where atom, started at `at`, can end.
  // True when the caption is shown whole there: it matches at once.
  static bool Advance(const Atom& atom, std::u16string_view caption, std::size_t at,
                      std::vector<std::size_t>& ends);

  std::vector<Atom> atoms_;
};

}  // namespace stampix
