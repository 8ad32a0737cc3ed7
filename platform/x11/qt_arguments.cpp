/*
 * Sorts the command line into what the program takes over, what it merely reports and what makes
 * it end. TakeQtOptions scans the arguments into a QtOptions and stops at the first refusal;
 * ApplyQtOptions runs it on argv and acts on the result through stderr and the environment. A new
 * DISPLAY affects only code that reads it later, so the call belongs before the X connection is
 * opened.
 */
#include "platform/x11/qt_arguments.h"

#include <algorithm>
#include <array>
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

}  // namespace

QtOptions TakeQtOptions(const std::vector<std::string>& arguments) {
  QtOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if (!argument.starts_with('-')) continue;
    // One or two leading dashes name the same option: "--platform=xcb" loses two characters, then
    // splits at the first "=" into "platform" and "xcb".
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
          options.refusal = "-" + std::string(name) + " needs a value";
          return options;
        }
        // The value is consumed here, so the loop does not look at it as an option, even if it
        // starts with a dash.
        value = arguments[++i];
      }
      if (name == "display") {
        options.display = value;
      } else if (name == "platform") {
        if (value != "xcb") {
          options.refusal =
              "-platform " + value + ": only xcb (X11) can reach other programs' windows";
          return options;
        }
      } else {
        options.notes.push_back("-" + std::string(name) + " " + value);
      }
    } else if (Contains(kAlone, name) && !hasValue) {
      options.notes.push_back("-" + std::string(name));
    }
  }
  return options;
}

}  // namespace stampix

#include <cstdio>
#include <cstdlib>

namespace stampix {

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
