/*
 * Checks the INI reader and writer, ParseIni and SerializeIni, against QSettings as a second
 * implementation of the format. Values go through a real file in both directions, then through the
 * project's own round trip, and text outside the wanted section has to come back unchanged. The
 * last tests feed the parser lines typed by hand and plain junk, where it must still find the
 * valid entries.
 */
#include "platform/posix/ini_text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <string>

#include "core/text/utf8.h"

namespace stampix {
namespace {

// The cast relies on QChar being one 16-bit UTF-16 unit, like char16_t. Passing the size keeps a
// NUL inside the text, which the last of the test values has.
QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string ToU16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

// Values that need every kind of care in an INI line.
const std::u16string kValues[] = {
    u"",
    u"$c - $tt",
    u" - Microsoft Internet Explorer",
    u"trailing  ",
    u"\t tab first",
    u"a,b;c=d#e",
    u"say \"hi\" 'there'",
    u"C:\\Tools\\",
    u"@Variant(junk)",
    u"@",
    u"foo>>>bar",
    u"日本語のタイトル ✓ Привет",
    u"clock 🕐 here",
    u"line\nbreak\r\ttab\a\b\f\v",
    u"\x01"
    u"abc",  // a control character before hex digits
    u"\x7f"
    u"7f",
    u"[Stampix]",
    u"%U0041 %41",
    u"\\x41",
    std::u16string(u"nul\0inside", 10),
};

class IniTextTest : public ::testing::Test {
 protected:
  QString File() const { return dir_.path() + QStringLiteral("/Stampix.ini"); }
  // Opened without the Text flag, so line endings reach the file exactly as given.
  void Write(const std::string& bytes) const {
    QFile file(File());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  std::string Read() const {
    QFile file(File());
    // A file that cannot be opened reads as an empty string, which then shows up as a value
    // mismatch in the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }
  QTemporaryDir dir_;
};

// QSettings wrote the files of earlier versions: both directions agree.
TEST_F(IniTextTest, ReadsWhatQSettingsWritesAndQSettingsReadsWhatItWrites) {
  for (std::size_t i = 0; i < std::size(kValues); ++i) {
    const std::u16string& value = kValues[i];
    SCOPED_TRACE("value " + std::to_string(i) + ": " + Utf16ToUtf8(value));
    // Starts each value from no file, so an entry left by the previous round cannot pass for this
    // one.
    QFile::remove(File());
    {
      // The inner block ends this QSettings before the file is written again below, so it cannot
      // write its own copy over those bytes. The sync puts the value on disk before Read looks for
      // it.
      QSettings qt(File(), QSettings::IniFormat);
      qt.setValue(QStringLiteral("Stampix/Format"), ToQString(value));
      qt.sync();
    }
    EXPECT_EQ(ParseIni(Read(), u"Stampix").section[u"Format"], value) << Read();

    IniText ours;
    ours.section[u"Format"] = value;
    Write(SerializeIni(ours, u"Stampix"));
    // Created after Write, so it loads the bytes SerializeIni made.
    QSettings qt(File(), QSettings::IniFormat);
    EXPECT_EQ(ToU16(qt.value(QStringLiteral("Stampix/Format")).toString()), value) << Read();
    EXPECT_EQ(ParseIni(Read(), u"Stampix").section[u"Format"], value);
  }
}

// QSettings itself turns them into U+FFFD; ours keep them.
TEST_F(IniTextTest, LoneSurrogatesSurviveOurOwnRoundTrip) {
  IniText text;
  // The spaces keep the two halves apart: a high surrogate directly followed by a low one would be
  // a valid pair and not test anything.
  text.section[u"Format"] = u"\xD800 lone \xDC00";
  EXPECT_EQ(ParseIni(SerializeIni(text, u"Stampix"), u"Stampix").section, text.section);
}

TEST_F(IniTextTest, OtherGroupsAndCommentsStayByteForByte) {
  // The first line ends in CRLF and the others in LF, so a writer that unified line endings would
  // fail the comparison.
  const std::string before = "; hand-written\r\n[General]\nx=1\n\n";
  // The spaces around '=' and the quotes are details a parse and rewrite of this group would lose,
  // so it has to be carried as raw text.
  const std::string after = "[Other]\nkeep = \"as it was\"\n# note\n";
  const std::string file = before + "[Stampix]\nFormat=old\nUnknown=kept\n\n" + after;
  IniText text = ParseIni(file, u"Stampix");
  EXPECT_TRUE(text.hadSection);
  // Two entries, Format and Unknown: "x" and "keep" belong to other groups and must not leak in.
  EXPECT_EQ(text.section.size(), 2u);
  text.section[u"Format"] = u"new";
  const std::string written = SerializeIni(text, u"Stampix");
  EXPECT_EQ(written, before + "[Stampix]\nFormat=new\nUnknown=kept\n\n" + after);
  // Written again, nothing grows.
  EXPECT_EQ(SerializeIni(ParseIni(written, u"Stampix"), u"Stampix"), written);
}

TEST_F(IniTextTest, HandEditedLinesReadAsTheirUserMeant) {
  // Escapes mix hex and octal: \x41 is 65, 'A', and \102 is 66, 'B', so the line reads "ABx". The
  // comma stays part of one string, a second '=' belongs to the value, a doubled '@' stands for
  // one, and a byte that is not UTF-8 becomes U+FFFD. The lone carriage return counts as line
  // ending, not as value.
  const struct {
    const char* line;
    std::u16string value;
  } cases[] = {
      {"Format = spaced around  ", u"spaced around"},
      {"Format=\"  kept  \"", u"  kept  "},
      {"Format=a, b", u"a, b"},
      {"Format=\\x41\\102x", u"ABx"},
      {"Format=caf\xc3\xa9", u"café"},
      {"Format=bad \xff byte", u"bad \xFFFD byte"},
      {"Format=@@at", u"@at"},
      {"Format=@String(text)", u"text"},
      {"Format=one=two", u"one=two"},
      {"Format=\r", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const IniText text = ParseIni(std::string("[Stampix]\n") + c.line + "\n", u"Stampix");
    // Asserted first because at() throws on a missing key.
    ASSERT_EQ(text.section.count(u"Format"), 1u);
    EXPECT_EQ(text.section.at(u"Format"), c.value);
  }
}

TEST_F(IniTextTest, JunkNeverStopsTheReader) {
  // An explicit length is needed because the junk starts with a NUL; taken as a C string it would
  // be empty.
  const std::string junk(
      "\0\xff\xfe[[[=\n==\n[Stampix\nFormat\n\x1b[31m junk ]]]\n[Stampix]\n=x\n"
      "Speed=100\n\\",
      64);
  const IniText text = ParseIni(junk, u"Stampix");
  EXPECT_EQ(text.section.at(u"Speed"), u"100");
  // Just Speed is kept: "=x" has no key, and the bare "Format" comes before the properly closed
  // section header.
  EXPECT_EQ(text.section.size(), 1u);
}

}  // namespace
}  // namespace stampix
