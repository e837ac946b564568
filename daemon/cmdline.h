// SPDX-License-Identifier: MIT
// The daemon's command line.
#pragma once

#include "qrvversion.h"
#include "udctlfuncs.h"

// The only reader of the argument vector: notes every option in
// daemonContext.options and starts the control module's flags (udCtlData)
// and the device path of devInfo from theirs. Prints the version or the
// usage and exits 0 when asked; an unknown argument ends the daemon with
// status -1. Blanks a "-d" argument in the vector.
void ParseCmdLine(UdArgs* args);

// Prints the usage text for the program name.
void ShowUsage(const char* program);
