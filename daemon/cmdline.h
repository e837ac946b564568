// The daemon's command line.
#pragma once

#include "udctlfuncs.h"

inline constexpr int kVersionMajor = 9;
inline constexpr int kVersionMinor = 2;
inline constexpr int kVersionRelease = 17;
inline constexpr int kVersionBuild = 2;

// Fills udCtlData and the device path of devInfo from the arguments. Prints
// the version or the usage and exits 0 when asked; an unknown argument ends
// the daemon with status -1. Blanks a "-d" argument in the vector.
void ParseCmdLine(UdArgs* args);

// Prints the usage text for the program name.
void ShowUsage(const char* program);
