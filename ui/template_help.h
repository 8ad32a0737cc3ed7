#pragma once

#include <string_view>

namespace stampix {

// What the template's tokens stand for, shown where the template is typed
// (the format field's tooltip) and by --help. Examples are for Friday
// 5 March 2004 at 21:05:07.46 in an English locale.
inline constexpr std::u16string_view kTemplateHelp =
    u"Tokens in the format:\n"
    u"$c: the window's own title, after the rules\n"
    u"$tt: time with seconds (21:05:07)\n"
    u"$t: time (21:05)\n"
    u"$ms: hundredths of the second (46)\n"
    u"$d: date (05/03/04)\n"
    u"$dd: date (5 Mar, 2004)\n"
    u"$di: weekday (Friday)\n"
    u"$ds: weekday, short (Fri)\n"
    u"$dn: day, two digits (05)\n"
    u"$dm: month (March)\n"
    u"$dsm: month, two digits (03)\n"
    u"$dy: year (2004)\n"
    u"$dsy: year, two digits (04)\n"
    u"$p: the current folder\n"
    u"AMPM gives $tt and $t the 12-hour clock.";

// The rule field's tooltip: the two forms of a rule. No columns: a
// tooltip's font is proportional.
inline constexpr std::u16string_view kRuleHelp =
    u"One rule per entry, applied in list order to the window's own title:\n"
    u"TEXT removes every TEXT;\n"
    u"FIND>>>REPLACEMENT puts REPLACEMENT for every FIND.\n"
    u"Enter or + adds the rule; Delete removes the selected one.";

}  // namespace stampix
