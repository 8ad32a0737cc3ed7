#pragma once

// The Windows headers for our bindings, in the order they need. The UNICODE
// macros of <windows.h> would rename the methods of WindowText that share
// their names with user32 calls; the W calls are always named explicitly here.
#include <windows.h>
// After <windows.h>:
#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#undef GetWindowText
#undef GetWindowTextLength
#undef SetWindowText
