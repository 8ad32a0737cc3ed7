#include "platform/x11/ini_text.h"

#include <optional>
#include <utility>

#include "core/text/utf8.h"

namespace stampix {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's bytes and must not outlive them. Dropping \r too lets
// files with CRLF line ends parse like those with LF.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The range test has to come before the cast: U+0141 cut to one byte would be 0x41 and pass for
// 'A'.
bool IsHexDigit(char16_t c) { return c < 0x80 && HexDigit(static_cast<char>(c)) >= 0; }

// Fixed width, highest digit first: 0x1F with 4 digits goes through the shifts 12, 8, 4, 0 and
// gives "001f".
void AppendHex(std::string& out, unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

const char* NamedEscape(char16_t c) {
  static constexpr std::pair<char16_t, const char*> kNamed[] = {
      {u'\\', "\\\\"}, {u'"', "\\\""}, {u'\a', "\\a"}, {u'\b', "\\b"}, {u'\f', "\\f"},
      {u'\n', "\\n"},  {u'\r', "\\r"}, {u'\t', "\\t"}, {u'\v', "\\v"}};
  for (const auto& [unit, text] : kNamed) {
    if (unit == c) return text;
  }
  return nullptr;
}

// Keys as QSettings writes them: %XX and %UXXXX for anything but letters,
// digits and "_-.", a backslash for "/".
std::u16string UnescapeKey(std::string_view raw) {
  std::u16string out;
  std::string plain;
  // Bytes gather in plain so that a multi-byte UTF-8 sequence is decoded whole. Flush before
  // adding a unit to out directly, or the two would change places.
  const auto flush = [&] {
    out += Utf8ToUtf16(plain);
    plain.clear();
  };
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    const bool wide = c == '%' && i + 1 < raw.size() && raw[i + 1] == 'U';
    const std::size_t digits = wide ? 4 : 2;
    const std::size_t from = i + (wide ? 2 : 1);
    if (c == '%' && from + digits <= raw.size()) {
      unsigned value = 0;
      bool ok = true;
      for (std::size_t d = 0; d < digits; ++d) {
        const int v = HexDigit(raw[from + d]);
        ok = ok && v >= 0;
        value = value * 16 + static_cast<unsigned>(v < 0 ? 0 : v);
      }
      // With a bad or missing digit the % is kept as an ordinary character. Otherwise i moves to
      // the last digit and the loop's ++i steps past it: in "%U0416" from is 2 and i becomes 5.
      if (ok) {
        flush();
        out += static_cast<char16_t>(value);
        i = from + digits - 1;
        continue;
      }
    }
    if (c == '\\') {
      flush();
      out += u'/';
      continue;
    }
    plain += c;
  }
  flush();
  return out;
}

// Works unit by unit, so a character beyond U+FFFF becomes two %U escapes, which UnescapeKey joins
// to the same pair. A literal % or backslash goes out as %25 or %5c and cannot be taken for an
// escape.
std::string EscapeKey(std::u16string_view key) {
  std::string out;
  for (const char16_t c : key) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
        c == u'_' || c == u'-' || c == u'.') {
      out += static_cast<char>(c);
    } else if (c == u'/') {
      out += '\\';
    } else if (c <= 0xFF) {
      out += '%';
      AppendHex(out, c, 2);
    } else {
      out += "%U";
      AppendHex(out, c, 4);
    }
  }
  return out;
}

// "[name]" with the name unescaped like a key; nullopt for any other line.
std::optional<std::u16string> GroupOf(std::string_view line) {
  const std::string_view text = Trimmed(line);
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
  return UnescapeKey(text.substr(1, text.size() - 2));
}

// The wrappers QSettings puts around values that are not plain text.
std::u16string WithoutTypeMark(std::u16string value) {
  // Must come first: text that itself starts with @ is saved with a second one, so "@@String(a)"
  // means the plain text "@String(a)" and is not unwrapped.
  if (value.starts_with(u"@@")) return value.substr(1);
  for (const std::u16string_view mark : {u"@String(", u"@ByteArray("}) {
    if (value.starts_with(mark) && value.ends_with(u')')) {
      return value.substr(mark.size(), value.size() - mark.size() - 1);
    }
  }
  if (value == u"@Invalid()") return u"";
  return value;
}

}  // namespace

namespace {

// The character a one-letter escape stands for; 0 for none.
char16_t ControlEscape(char e) {
  switch (e) {
    case 'a':
      return u'\a';
    case 'b':
      return u'\b';
    case 'f':
      return u'\f';
    case 'n':
      return u'\n';
    case 'r':
      return u'\r';
    case 't':
      return u'\t';
    case 'v':
      return u'\v';
    default:
      return 0;
  }
}

// The digits of base that follow raw[i], taken onto value; i ends at the
// last of them. A UTF-16 unit keeps the low 16 bits.
char16_t ReadDigits(std::string_view raw, std::size_t& i, unsigned base, unsigned value) {
  while (i + 1 < raw.size()) {
    const int digit = HexDigit(raw[i + 1]);
    if (digit < 0 || static_cast<unsigned>(digit) >= base) break;
    value = (value * base + static_cast<unsigned>(digit)) & 0xFFFF;
    ++i;
  }
  return static_cast<char16_t>(value);
}

}  // namespace

std::u16string UnescapeIniValue(std::string_view raw) {
  // Blanks around the value are not part of it; quoted or escaped ones are.
  raw = Trimmed(raw);
  std::u16string out;
  std::string plain;  // UTF-8 bytes not yet decoded
  const auto literal = [&](char16_t unit) {
    out += Utf8ToUtf16(plain);
    plain.clear();
    out += unit;
  };
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '"') continue;  // quotes only protect what they enclose
    if (c != '\\' || i + 1 >= raw.size()) {
      plain += c;
      continue;
    }
    const char e = raw[++i];
    if (const char16_t control = ControlEscape(e); control != 0) {
      literal(control);
    } else if (e == 'x') {
      literal(ReadDigits(raw, i, 16, 0));
    } else if (e >= '0' && e <= '7') {
      literal(ReadDigits(raw, i, 8, static_cast<unsigned>(e - '0')));
    } else {
      plain += e;  // \" \\ \' \? and anything unknown: the character itself
    }
  }
  out += Utf8ToUtf16(plain);
  return WithoutTypeMark(std::move(out));
}

std::string EscapeIniValue(std::u16string_view value) {
  std::u16string text(value);
  if (text.starts_with(u'@')) text.insert(text.begin(), u'@');
  // Without quotes, UnescapeIniValue would trim these outer blanks away.
  bool quote = !text.empty() && (text.front() == u' ' || text.front() == u'\t' ||
                                 text.back() == u' ' || text.back() == u'\t');
  std::string body;
  bool escapeHexDigit = false;  // after \x, a following hex digit would join it
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // U+0001 followed by "ag" becomes \x0001\x0061g. The flag stays set here because this escape
    // is open-ended as well; the g clears it.
    if (escapeHexDigit && IsHexDigit(c)) {
      body += "\\x";
      AppendHex(body, c, 4);
      continue;
    }
    escapeHexDigit = false;
    if (const char* named = NamedEscape(c)) {
      body += named;
      continue;
    }
    // QSettings splits a bare value at commas and takes a bare ; for the start of a comment.
    if (c == u';' || c == u',' || c == u'=' || c == u'#') quote = true;
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    // Both halves have to be converted together, as UTF-8 has no form for half a pair.
    const bool pair = high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    const bool lone = (c >= 0xD800 && c <= 0xDFFF) && !pair;
    if (c < 0x20 || c == 0x7F || lone) {
      // Control characters and lone surrogates survive as numbers.
      body += "\\x";
      AppendHex(body, c, 4);
      escapeHexDigit = true;
    } else if (pair) {
      body += Utf16ToUtf8(text.substr(i, 2));
      ++i;
    } else {
      body += Utf16ToUtf8(std::u16string_view(&text[i], 1));
    }
  }
  return quote ? "\"" + body + "\"" : body;
}

namespace {

// A line of our group: a key=value pair is kept; comments, blank lines and
// lines without a key are dropped.
void ReadKeyLine(std::string_view line, IniText& text) {
  const std::string_view content = Trimmed(line.substr(0, line.find_last_not_of("\r\n") + 1));
  if (content.empty() || content.front() == ';' || content.front() == '#') return;
  const std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) return;
  const std::u16string key = UnescapeKey(Trimmed(content.substr(0, equals)));
  if (key.empty()) return;
  text.section.insert_or_assign(key, UnescapeIniValue(content.substr(equals + 1)));
}

}  // namespace

IniText ParseIni(std::string_view bytes, std::u16string_view group) {
  IniText text;
  enum class In { kBefore, kOurs, kOther } in = In::kBefore;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
    const std::string_view line = bytes.substr(0, length);
    bytes.remove_prefix(length);

    if (const std::optional<std::u16string> name = GroupOf(line)) {
      in = *name == group ? In::kOurs : In::kOther;
      if (in == In::kOurs) {
        text.hadSection = true;
        continue;
      }
    }
    if (in != In::kOurs) {
      std::string& keep = text.hadSection ? text.after : text.before;
      keep += line;
      // The last line of a file may lack its end.
      if (end == std::string_view::npos) keep += '\n';
      continue;
    }
    ReadKeyLine(line, text);
  }
  return text;
}

// If the file had no such group, all of its text is in before and the group lands at the end.
std::string SerializeIni(const IniText& text, std::u16string_view group) {
  std::string out = text.before;
  if (!out.empty() && out.back() != '\n') out += '\n';
  out += '[' + EscapeKey(group) + "]\n";
  for (const auto& [key, value] : text.section) {
    out += EscapeKey(key) + '=' + EscapeIniValue(value) + '\n';
  }
  // The blank line falls inside the group at the next parse and is skipped there, so repeated
  // saves do not pile up blank lines.
  if (!text.after.empty()) out += '\n' + text.after;
  return out;
}

}  // namespace stampix
