// The panel's options on the command line and in a configuration.
#pragma once

// Sets the option flags found anywhere in the text; "-cf name" renames the
// configuration in force.
void UdUi_ParseCommandArgs(const char* text);
// The arguments joined, each followed by a blank (1024 characters at most).
void uiParseCommandArgs(int argc, char** argv);
// The option flags at their defaults; pan and zoom only off.
void UdUi_InitFlags();
// Index of the first occurrence of needle in text, or -1.
int FindSubstring(const char* needle, const char* text);
