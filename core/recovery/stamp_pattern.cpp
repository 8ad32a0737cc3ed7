#include "core/recovery/stamp_pattern.h"

#include <algorithm>
#include <utility>

#include "core/composer/replace_all.h"
#include "core/composer/rules.h"
#include "core/composer/token_values.h"

namespace stampix {
namespace {

// Work text: UTF-16 units widened, plus one value above every unit per clock
// token, so no caption or template text can be mistaken for a token's place.
constexpr char32_t kFirstMarker = 0x110000;

// A composed caption never exceeds kMaxComposedLength; anything much longer
// could only have come out cut, which the pattern does not try to recognise.
constexpr std::size_t kMaxWorkLength = 4 * kMaxComposedLength;

std::u32string Widen(std::u16string_view text) { return {text.begin(), text.end()}; }

// The composer's replacement, on the work text. False when it grew too long.
bool Replace(std::u32string& text, std::u32string_view find, std::u32string_view replacement) {
  std::u32string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(find); at != std::u32string::npos; at = text.find(find, from)) {
    out.append(text, from, at - from);
    out.append(replacement);
    from = at + find.size();
    if (out.size() > kMaxWorkLength) return false;
  }
  out.append(text, from);
  text = std::move(out);
  return text.size() <= kMaxWorkLength;
}

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

}  // namespace

StampPattern::StampPattern(const StampInputs& inputs, std::u16string_view ownCaption,
                           const LocaleTexts& locale) {
  std::u32string text = Widen(inputs.templateText);
  bool fits = text.size() <= kMaxWorkLength;
  for (const TokenSpec& token : kTokens) {
    if (!fits) break;
    if (token.kind == TokenKind::kDirectory) {
      // The directory is known, so its value goes in as it was composed.
      fits = Replace(text, Widen(token.text),
                     Widen(ReplaceAll(inputs.directory, kCaptionToken, u"$C")));
    } else {
      const char32_t marker = kFirstMarker + static_cast<char32_t>(token.kind);
      fits = Replace(text, Widen(token.text), std::u32string_view(&marker, 1));
    }
  }
  if (fits)
    fits = Replace(text, Widen(kCaptionToken), Widen(CleanCaption(ownCaption, inputs.rules)));
  if (!fits) {
    // Matches nothing: a cut stamp is left alone rather than guessed at.
    AppendOneOf({});
    return;
  }

  std::u16string literal;
  for (char32_t point : text) {
    if (point < kFirstMarker) {
      literal.push_back(static_cast<char16_t>(point));
      continue;
    }
    AppendLiteral(literal);
    literal.clear();
    AppendToken(static_cast<TokenKind>(point - kFirstMarker), locale, inputs.ampm);
  }
  AppendLiteral(literal);
}

void StampPattern::AppendLiteral(std::u16string_view text) {
  if (text.empty()) return;
  if (!atoms_.empty() && atoms_.back().kind == Atom::Kind::kLiteral) {
    atoms_.back().literal.append(text);
    return;
  }
  Atom atom{Atom::Kind::kLiteral};
  atom.literal = text;
  atoms_.push_back(std::move(atom));
}

void StampPattern::AppendDigits(int minDigits, int maxDigits) {
  Atom atom{Atom::Kind::kDigits};
  atom.minDigits = minDigits;
  atom.maxDigits = maxDigits;
  atoms_.push_back(std::move(atom));
}

void StampPattern::AppendOneOf(std::vector<std::u16string> choices) {
  Atom atom{Atom::Kind::kOneOf};
  atom.choices = std::move(choices);
  atoms_.push_back(std::move(atom));
}

void StampPattern::AppendToken(TokenKind kind, const LocaleTexts& locale, bool ampm) {
  auto names = [](const auto& list) {
    return std::vector<std::u16string>(list.begin(), list.end());
  };
  auto time = [&](bool withSeconds) {
    AppendDigits(2, 2);
    AppendLiteral(locale.timeSeparator);
    AppendDigits(2, 2);
    if (withSeconds) {
      AppendLiteral(locale.timeSeparator);
      AppendDigits(2, 2);
    }
    if (ampm) {
      AppendLiteral(u" ");
      AppendOneOf({locale.amDesignator, locale.pmDesignator});
    }
  };
  switch (kind) {
    case TokenKind::kTimeWithSeconds:
      time(true);
      break;
    case TokenKind::kTime:
      time(false);
      break;
    case TokenKind::kLongDate:
      AppendDigits(1, 2);
      AppendLiteral(u" ");
      AppendOneOf(names(locale.monthAbbreviations));
      AppendLiteral(u", ");
      AppendDigits(4, 4);
      break;
    case TokenKind::kWeekdayName:
      AppendOneOf(names(locale.weekdayNames));
      break;
    case TokenKind::kMonthName:
      AppendOneOf(names(locale.monthNames));
      break;
    case TokenKind::kWeekdayAbbreviation:
      AppendOneOf(names(locale.weekdayAbbreviations));
      break;
    case TokenKind::kYearFourDigits:
      AppendDigits(4, 4);
      break;
    case TokenKind::kShortDate:
      AppendDigits(2, 2);
      AppendLiteral(locale.dateSeparator);
      AppendDigits(2, 2);
      AppendLiteral(locale.dateSeparator);
      AppendDigits(2, 2);
      break;
    case TokenKind::kHundredths:
    case TokenKind::kDayTwoDigits:
    case TokenKind::kMonthTwoDigits:
    case TokenKind::kYearTwoDigits:
      AppendDigits(2, 2);
      break;
    case TokenKind::kDirectory:
      break;  // inserted as text
  }
}

bool StampPattern::Advance(const Atom& atom, std::u16string_view caption, std::size_t at,
                           std::vector<std::size_t>& ends) {
  const std::u16string_view rest = caption.substr(at);
  switch (atom.kind) {
    case Atom::Kind::kLiteral: {
      // A window's caption ends at its first NUL, so a stamp with one shows
      // only what came before it.
      const std::u16string_view shown =
          std::u16string_view(atom.literal).substr(0, atom.literal.find(u'\0'));
      if (shown.size() < atom.literal.size() && rest == shown) return true;
      if (rest.starts_with(atom.literal)) ends.push_back(at + atom.literal.size());
      break;
    }
    case Atom::Kind::kDigits: {
      int count = 0;
      while (count < atom.maxDigits && count < static_cast<int>(rest.size()) &&
             IsDigit(rest[count])) {
        ++count;
        if (count >= atom.minDigits) ends.push_back(at + count);
      }
      break;
    }
    case Atom::Kind::kOneOf:
      for (const auto& choice : atom.choices) {
        if (rest.starts_with(choice)) ends.push_back(at + choice.size());
      }
      break;
  }
  return false;
}

bool StampPattern::Matches(std::u16string_view caption) const {
  // Every position of caption that the atoms so far can end at; names and
  // one-or-two digit days may branch, so this is a set, kept sorted.
  std::vector<std::size_t> ends{0};
  std::vector<std::size_t> next;
  for (const Atom& atom : atoms_) {
    next.clear();
    for (std::size_t at : ends) {
      if (Advance(atom, caption, at, next)) return true;
    }
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    if (next.empty()) return false;
    std::swap(ends, next);
  }
  return std::binary_search(ends.begin(), ends.end(), caption.size());
}

}  // namespace stampix
