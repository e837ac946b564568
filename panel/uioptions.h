// SPDX-License-Identifier: MIT
// The panel's options on the daemon's command line and in a configuration.
// Each option that changes the shaping record (the beep, the hand, -cf) is
// the core's (configoptions.h); the functions here set the panel's flags,
// and the UdUi_ ones without "Panel" both.
#pragma once

#include "configoptions.h"

struct DaemonOptions;

// A configuration's COMMAND_LINE value: sets the option flags whose names
// occur anywhere in the text; "-cf name" renames the configuration in
// force. Only the panel's flags and the shaping record's beep and hand:
// never the daemon's options.
void UdUi_ParseCommandArgs(const char* text);
// The panel's flags alone from a COMMAND_LINE value.
void UdUi_PanelFlagsFromConfig(const char* text);
// The daemon's command line at start-up, as its option scan read it: the
// same flags as the text scan, each from its own option only; the help file
// and the Unigraphics colours besides.
void UdUi_ApplyDaemonOptions(const DaemonOptions& options);
// The panel's flags alone, the help file and the colours from the command line.
void UdUi_PanelFlagsFromOptions(const DaemonOptions& options);
// The option flags at their defaults (the shaping record's too); pan and
// zoom only off.
void UdUi_InitFlags();
