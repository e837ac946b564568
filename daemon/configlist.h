// SPDX-License-Identifier: MIT
// The configurations offered to the user: shipped ones in the system
// directory, the user's own in ~/.qorvane, and the name of the current one
// remembered in ~/.qrvrc. A configuration is known by the application name
// inside its file, never by the file's name. Part of the configuration model
// (configmodel.h): no dialog, no window.
#pragma once

#include <string>

struct UdUi_ConfigFileList {
    int numFiles;
    int numUserFiles;  // usable files in the user directory, duplicates included
    char** paths;      // null for the built-in default
    char** names;
};

// The list the application pulldown shows.
extern UdUi_ConfigFileList configList;

// The shipped configurations' directory as this process opens it
// (<installation directory>/Xdaemon/rc, set by ShapingStartup).
extern char configSystemDir[300];

// At most this many configurations in the user directory.
inline constexpr int UI_MAX_USER_FILES = 20;

// Builds the list (which: 0 both directories, 1 system only, 2 user only);
// the index of the current configuration, 0 when it is not listed, -1 for an
// empty list.
int UiKt_GetConfigFiles(UdUi_ConfigFileList* list, const char* home, int which);
// Adds the number of usable files in the directory to *counter.
void numValidFiles(const char* dir, int* counter);
// Appends the directory's usable files to the list from index `first`; a
// file whose application name is listed already takes that entry's place.
// *count is the number of entries on return.
void getValidFiles(const char* dir, UdUi_ConfigFileList* list, int* count, int first);
// Empties a list.
void UiKt_FreeConfigFiles(UdUi_ConfigFileList* list);

// The current configuration's name, from ~/.qrvrc or /etc/Qorvane/.qrvrc,
// else "Any Application".
void UdInitGetCurrentConfig(char* buffer, int size);
// Remembers the name in ~/.qrvrc: 0; 1 when it cannot be written (the
// caller tells the user: message 117, TEXT_QRVRCFAIL).
int UdInitSetCurrentConfig(const char* name);

// The user's configuration directory.
std::string UiKt_UserDir();
// Deletes a file of the user's configuration directory: only a file directly
// inside it, found through the directory's real path, and never through a
// command interpreter. 0, or -1 with errno.
int UiKtRemoveUserFile(const char* path);
