/*
 * Pins down how an entry with >>> splits into a text to find and its replacement, and how a list
 * of such entries rewrites a caption. Both tests walk a table of literal cases, and the trace
 * names the row that failed. The rows share no state.
 */
#include "core/composer/rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stampix {
namespace {

// Keeps the low byte of each unit, enough for the ASCII texts here, which only label traces.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(ParseRuleTest, SplitsAtTheFirstSeparator) {
  struct Case {
    std::u16string entry;
    std::u16string find;
    std::u16string replacement;
  };
  // Without a separator the whole entry is the text to find. In a>>>>b the separator is the first
  // three signs, so the fourth goes to the replacement.
  const Case cases[] = {
      {u" - Microsoft Internet Explorer", u" - Microsoft Internet Explorer", u""},
      {u"Report>>>Rpt", u"Report", u"Rpt"},
      {u"a>>>b>>>c", u"a", u"b>>>c"},
      {u">>>X", u"", u"X"},
      {u"Report>>>", u"Report", u""},
      {u"a>>>>b", u"a", u">b"},
      {u"a>>b", u"a>>b", u""},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.entry));
    const Rule rule = ParseRule(c.entry);
    EXPECT_EQ(rule.find, c.find);
    EXPECT_EQ(rule.replacement, c.replacement);
  }
}

TEST(CleanCaptionTest, AppliesRulesInListOrder) {
  struct Case {
    std::vector<std::u16string> rules;
    std::u16string caption;
    std::u16string expected;
  };
  // Order shows in the ab rows: ab turns to x and then y, but stays x when x>>>y has already had
  // its turn.
  const Case cases[] = {
      {{u" - Microsoft Internet Explorer"},
       u"Start page - Microsoft Internet Explorer",
       u"Start page"},
      {{u"Report>>>Rpt"}, u"Report - Report", u"Rpt - Rpt"},
      {{u">>>X"}, u"Report - Editor", u"Report - Editor"},
      {{u""}, u"Report - Editor", u"Report - Editor"},
      {{u"Report>>>"}, u"Report - Report", u" - "},
      {{u"a>>>b>>>c"}, u"aXa", u"b>>>cXb>>>c"},
      {{u"ab>>>x", u"x>>>y"}, u"ab", u"y"},
      {{u"x>>>y", u"ab>>>x"}, u"ab", u"x"},
      {{u"report"}, u"Report - Editor", u"Report - Editor"},
      {{}, u"Report - Editor", u"Report - Editor"},
      {{u"Editor"}, u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.caption) + " with " + std::to_string(c.rules.size()) + " rules");
    EXPECT_EQ(CleanCaption(c.caption, c.rules), c.expected);
  }
}

}  // namespace
}  // namespace stampix
