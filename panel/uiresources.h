// SPDX-License-Identifier: MIT
// The panel's texts from X resources.
#pragma once

#include <X11/Xlib.h>

// Builds the texts table: the English defaults, each replaced by the value
// of its resource "Ktroped.strings.<name>" where one is set. The resource
// file Ktroped of the installation directory (and, with -debug, ./Ktroped)
// is merged into the display's resources first. Returns the table.
const char** UdUi_loadStrings(Display* display);
