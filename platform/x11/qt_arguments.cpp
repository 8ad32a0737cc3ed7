#include "platform/x11/qt_arguments.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace stampix {
namespace {

// Qt's options that take a value (the next argument, or "=value").
constexpr std::array<std::string_view, 14> kWithValue{
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",      "display",
    "name",        "qmljsdebugger"};
constexpr std::array<std::string_view, 5> kAlone{"reverse", "widgetcount", "nograb", "dograb",
                                                 "sync"};

bool Contains(auto& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// "-name", then " value" when given. Appended rather than built with
// operator+ on a temporary, which GCC 12 at -O3 takes for an overlapping
// copy (-Wrestrict, GCC bug 105329).
std::string Option(std::string_view name, std::string_view value = {}) {
  std::string option = "-";
  option.append(name);
  if (!value.empty()) {
    option += ' ';
    option.append(value);
  }
  return option;
}

// An option with its value: the display is taken, a platform other than xcb
// refused (false), the rest noted as without effect.
bool TakeValuedOption(std::string_view name, const std::string& value, QtOptions& options) {
  if (name == "display") {
    options.display = value;
  } else if (name == "platform") {
    if (value != "xcb") {
      options.refusal = Option(name, value);
      options.refusal += ": only xcb (X11) can reach other programs' windows";
      return false;
    }
  } else {
    options.notes.push_back(Option(name, value));
  }
  return true;
}

}  // namespace

QtOptions TakeQtOptions(const std::vector<std::string>& arguments) {
  QtOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if (!argument.starts_with('-')) continue;
    std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
    std::string value;
    bool hasValue = false;
    if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      hasValue = true;
    }
    if (Contains(kWithValue, name)) {
      if (!hasValue) {
        if (i + 1 >= arguments.size()) {
          options.refusal = Option(name) + " needs a value";
          return options;
        }
        value = arguments[++i];
      }
      if (!TakeValuedOption(name, value, options)) return options;
    } else if (Contains(kAlone, name) && !hasValue) {
      options.notes.push_back(Option(name));
    }
  }
  return options;
}

bool ApplyQtOptions(int argc, char** argv) {
  const QtOptions options = TakeQtOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.refusal.empty()) {
    std::fprintf(stderr, "stampix: %s\n", options.refusal.c_str());
    return false;
  }
  for (const std::string& note : options.notes) {
    std::fprintf(stderr, "stampix: Qt's option %s has no effect here\n", note.c_str());
  }
  // The 1 replaces a DISPLAY already set; "-display=" leaves the string empty and so keeps the
  // inherited one.
  if (!options.display.empty()) setenv("DISPLAY", options.display.c_str(), 1);
  return true;
}

}  // namespace stampix
