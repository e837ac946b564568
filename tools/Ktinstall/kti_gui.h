// The installer's Motif window: the source screen, the options screen and
// their dialogs.
#pragma once

#include <string>

#include "kti_install.h"

namespace kti {

// Opens the window with the texts of the display's resources, ./Ktinstall
// and the resource file, and runs the toolkit's loop until the
// installation ends. Returns the exit status.
int RunWindow(int argc, char** argv, const std::string& resourceFile, Installation& inst);

}  // namespace kti
