// SPDX-License-Identifier: MIT
// Saving the configuration in force under a name.
#pragma once

#include <string>

// Saves under the name. A name already listed is overwritten only with
// `overwrite` set (else question 114); a new name becomes a new file in the
// user directory, within its limit of 20 (else message 120).
void UiKt_SaveFile(const char* name, int overwrite);
// 1 and the path of the list entry with that name; 0, buffer untouched,
// when there is none or it has no path.
int UiKt_GetFileName(const char* name, char* path, int size);
// The file name for a configuration name: every character but letters and
// digits becomes '_', and without noStamp the seconds since the epoch follow.
std::string MungeName(const char* name, int noStamp);
// 1 when the path can be opened as a directory.
int CheckForDirectory(const char* path);
