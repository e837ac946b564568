// SPDX-License-Identifier: MIT
// The panel's options on the daemon's command line and in a configuration.
#pragma once

struct DaemonOptions;

// A configuration's COMMAND_LINE value: sets the option flags whose names
// occur anywhere in the text; "-cf name" renames the configuration in
// force. Only the panel's flags and the shaping record's beep and hand:
// never the daemon's options.
void UdUi_ParseCommandArgs(const char* text);
// The daemon's command line at start-up, as its option scan read it: the
// same flags as the text scan, each from its own option only; the help file
// and the Unigraphics colours besides.
void UdUi_ApplyDaemonOptions(const DaemonOptions& options);
// The option flags at their defaults; pan and zoom only off.
void UdUi_InitFlags();
// Index of the first occurrence of needle in text, or -1.
int FindSubstring(const char* needle, const char* text);
