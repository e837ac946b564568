// The panel's texts from X resources.
#pragma once

#include <X11/Xlib.h>
#include <string>

// Builds the texts table: the English defaults, each replaced by the value
// of its resource "Ktroped.strings.<name>" where one is set. The resource
// file Ktroped of the installation directory (and, with -debug, ./Ktroped)
// is merged into the display's resources first. Returns the table.
const char** UdUi_loadStrings(Display* display);
// A title text (10, 11) with its three "%d" filled with the version
// numbers 9, 2, 17; any other character stays as it is.
std::string UdUi_versionTitle(const char* format);
