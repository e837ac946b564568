// The utility's Motif window.
#pragma once

namespace ktc {

// Opens the window and runs the toolkit's loop; returns only when no
// display can be opened (status 0).
int RunWindow(int argc, char** argv);

}  // namespace ktc
