// SPDX-License-Identifier: MIT
// Motif pieces the two administration windows build alike: their colours
// and their message and question dialogs.
#pragma once

#include <Xm/Xm.h>

namespace qrvadmin {

// The named colour, or the fallback when it cannot be allocated.
Pixel NamedColour(Display* display, const char* name, Pixel fallback);

// A message dialog (error or plain) with one button, or a question dialog
// with two, in the given colours and titled; the help button removed.
// `cancel` is null for a dialog with only `ok`.
Widget AdminDialog(Widget shell, const char* name, bool question, bool error, Pixel background, Pixel foreground,
                   const char* title, const char* ok, const char* cancel);

}  // namespace qrvadmin
