#pragma once

#include <string>
#include <vector>

namespace stampix {

// What Stampix makes of Qt's own command-line options. Qt is handed none of
// the arguments (it aborts on an unknown -platform or an unreachable
// -display); the few that mean something here are taken over.
struct QtOptions {
  std::string display;             // from -display NAME: becomes DISPLAY
  std::vector<std::string> notes;  // options taken as no more than words
  std::string refusal;             // set: end with this message
};

// arguments without the program's own name.
QtOptions TakeQtOptions(const std::vector<std::string>& arguments);

}  // namespace stampix

namespace stampix {

// TakeQtOptions on argv: sets DISPLAY, tells the notes and a refusal on
// stderr; false when the program must end (exit code 2).
bool ApplyQtOptions(int argc, char** argv);

}  // namespace stampix
