#pragma once

namespace stampix {

// Makes Qt's accessibility answer for the options window's controls as a
// screen reader needs: the speed track as a slider with its value, and the
// template box named by its label rather than by the template it holds
// (Qt names an editable combo box by its text on Linux). Once per process,
// before the controls are made.
void InstallAccessibleControls();

}  // namespace stampix
