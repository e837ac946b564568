// SPDX-License-Identifier: MIT
// The utility's Motif window: status, the five actions and the
// configuration area (port, run-time options, additional arguments, the
// port's udev rule), with a message dialog, a wait dialog and a question
// dialog.
#pragma once

#include <X11/Intrinsic.h>

namespace ktc {

// Builds the window on the display and shows it; returns its shell.
Widget CreateGui(XtAppContext app, Display* display);

// Opens the display ($DISPLAY) and runs the window until Exit. The toolkit
// is given none of the arguments, which are the utility's own. Without a
// display it reports so and returns 1.
int RunWindow(char* program);

}  // namespace ktc
