// SPDX-License-Identifier: MIT
// What the daemon looks for on the display before it serves it.
#pragma once

#include <X11/Xlib.h>

// Window manager codes, by the root window's properties.
enum : int {
    WM_NONE = 0,
    WM_MOTIF = 1,
    WM_SUN = 2,
    WM_VUE = 3,
    WM_DT = 4,
    WM_SGI = 5,
};

// Ends the daemon (status -1) when another daemon's message window exists,
// unless several daemons are allowed.
void CheckDaemon();

// The code of the window manager whose mark is on the root window, 0 for none.
int WindowManagerIsRunning(Display* display);
