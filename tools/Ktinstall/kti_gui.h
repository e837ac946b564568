// SPDX-License-Identifier: MIT
// The installer's Motif window: the source screen (archive and
// destination), the options screen (components) and the error and
// confirmation dialogs.
#pragma once

#include <X11/Intrinsic.h>
#include <string>

#include "kti_install.h"

namespace kti {

// How the window ends the program; exit() unless a test replaces it.
using Finish = void (*)(int status);

// Builds the window on the display with the texts of the display's
// resources, ./Ktinstall and the resource file, and shows the source
// screen. `inst` holds the archive path and receives the choices.
Widget CreateGui(XtAppContext app, Display* display, const std::string& resourceFile, Installation& inst,
                 Finish finish);

// Opens the display and runs the window until the installation ends.
// `argv` holds the toolkit's arguments only. Without a display it reports
// so and returns 1.
int RunWindow(int argc, char** argv, const std::string& resourceFile, Installation& inst);

}  // namespace kti
