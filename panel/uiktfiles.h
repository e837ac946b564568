// The configurations offered to the user: shipped ones in the system
// directory, the user's own in ~/.qorvane, and the name of the current one
// remembered in ~/.qrvrc.
#pragma once

struct UdUi_ConfigFileList {
    int numFiles;
    int numUserFiles;
    char** paths;  // null for the built-in default
    char** names;
};

extern UdUi_ConfigFileList configList;

// Builds the list (which: 0 both directories, 1 system only, 2 user only);
// the index of the current configuration, 0 when it is not listed, -1 for an
// empty list.
int UiKt_GetConfigFiles(UdUi_ConfigFileList* list, const char* home, int which);
// The current configuration's name, from ~/.qrvrc or /etc/Qorvane/.qrvrc.
void UdInitGetCurrentConfig(char* buffer, int size);
// Loads list entry `index` into the configuration in force, falling back to
// the first usable file and then to the built-in default.
void UiKtChangeApp(int index);
// The configuration in force at start-up.
void UiKtLoadStartupConfig();
