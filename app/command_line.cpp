/*
 * Answers the options that print a result and exit, choosing by the first argument, and hands back
 * a default outcome with handled false for any other launch. Nothing is printed here: the text
 * travels back in out or err, with exit code 0 or 2. Wrong use of a recognised option ends in a
 * message followed by the whole usage text, which also serves as the help output.
 */
#include "app/command_line.h"

#include <stampix/version.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/composer/caption_composer.h"
#include "ui/template_help.h"

namespace stampix {
namespace {

// Each char becomes one UTF-16 unit without decoding, so the text must be plain ASCII; a
// multi-byte UTF-8 character would turn into several wrong units.
std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

CommandLineOutcome Misuse(std::u16string message) {
  CommandLineOutcome outcome;
  outcome.handled = true;
  outcome.exitCode = 2;
  outcome.err = u"stampix: " + message + u"\n" + UsageText();
  return outcome;
}

CommandLineOutcome Done(std::u16string out) {
  CommandLineOutcome outcome;
  outcome.handled = true;
  outcome.out = std::move(out);
  return outcome;
}

CommandLineOutcome Compose(std::span<const std::u16string> arguments, Surroundings& clock) {
  if (arguments.size() < 2) return Misuse(u"--compose needs a template");
  const std::u16string& templateText = arguments[1];
  std::u16string caption;
  std::vector<std::u16string> rules;
  bool ampm = false;
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    const std::u16string& option = arguments[i];
    if (option == u"--ampm") {
      ampm = true;
    } else if (option == u"--caption" || option == u"--rule") {
      if (i + 1 >= arguments.size()) return Misuse(option + u" needs a value");
      // The value is taken as it stands, even if it looks like an option: "--caption --ampm" sets
      // the caption to "--ampm" and leaves ampm false. A repeated --caption replaces the earlier
      // one, while rules add up in the order given.
      const std::u16string& value = arguments[++i];
      if (option == u"--caption") {
        caption = value;
      } else {
        rules.push_back(value);
      }
    } else {
      return Misuse(u"unknown option " + option);
    }
  }
  const CompositionInput input{templateText, caption, &rules, ampm};
  return Done(ComposeCaption(input, clock) + u"\n");
}

}  // namespace

std::u16string JoinArguments(std::span<const std::u16string> arguments) {
  std::u16string joined;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) joined += u' ';
    joined += arguments[i];
  }
  return joined;
}

namespace {

// The token and rule help, each line indented under a blank line.
std::u16string TemplateHelpForUsage() {
  std::u16string text;
  for (const std::u16string_view help : {kTemplateHelp, kRuleHelp}) {
    text += u"\n";
    std::size_t start = 0;
    while (start < help.size()) {
      // The last line may lack a newline: find then gives npos, which min cuts to the size, and
      // start lands past the end. For "a\nb" end is 1, then 3, and start goes 0, 2, 4, which stops
      // the loop.
      const std::size_t end = std::min(help.find(u'\n', start), help.size());
      text += u"  ";
      text += help.substr(start, end - start);
      text += u"\n";
      start = end + 1;
    }
  }
  return text;
}

}  // namespace

std::u16string UsageText() {
  return u"Usage: stampix [/noicon] [--log]\n"
         u"       stampix --compose TEMPLATE [--caption TEXT] [--rule RULE]... [--ampm]\n"
         u"       stampix --help | /? | --version\n"
         u"\n"
         u"Writes the time into the title bar of the window in front.\n"
         u"  /noicon     run without tray icon; launch again to show the options\n"
         u"  --compose   print the caption TEMPLATE gives now for the window caption\n"
         u"              TEXT, after the remove/replace rules (FIND or FIND>>>REPLACEMENT)\n"
         u"  --ampm      use the 12-hour clock in $tt and $t\n" +
         TemplateHelpForUsage();
}

CommandLineOutcome RunCommandLine(std::span<const std::u16string> arguments, Surroundings& clock) {
  if (arguments.empty()) return {};
  const std::u16string& first = arguments[0];
  if (first == u"--compose") return Compose(arguments, clock);
  // "/?" is how Windows programs are asked for help; it means the same on both desktops.
  const bool help = first == u"--help" || first == u"/?";
  // Later arguments are not searched, so "/noicon --help" starts the program.
  if (!help && first != u"--version") return {};
  if (arguments.size() > 1) return Misuse(first + u" takes no further arguments");
  if (help) return Done(UsageText());
  return Done(u"Stampix " + Widen(kVersionText) + u"\n");
}

}  // namespace stampix
