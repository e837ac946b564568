// SPDX-License-Identifier: MIT
// The options that change the shaping record: from the daemon's command
// line at start-up, and from a configuration's COMMAND_LINE value, where
// each is found as a substring of the text (stored configurations rely on
// it). The panel reads its own flags from the same options (uioptions.h).
#pragma once

struct DaemonOptions;

// The shaping record's options at their defaults: beeping on, the
// handedness the device's (left until it says otherwise).
void ShapingDefaultOptions();
// The daemon's command line: a forced hand, no beep (-nobeep, -demo), the
// configuration asked for with -cf.
void ShapingApplyOptions(const DaemonOptions& options);
// A configuration's COMMAND_LINE value: -left, -right, -nobeep and -demo
// wherever they occur; "-cf name" renames the configuration in force.
void ShapingApplyCommandArgs(const char* text);
// Index of the first occurrence of needle in text, or -1.
int FindSubstring(const char* needle, const char* text);
