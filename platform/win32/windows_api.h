#pragma once

// <windows.h> for our bindings. Its UNICODE macros would rename the methods
// of WindowText that share their names with user32 calls; the W calls are
// always named explicitly here.
#include <windows.h>

#undef GetWindowText
#undef GetWindowTextLength
#undef SetWindowText
