// SPDX-License-Identifier: MIT
// The configuration model: the configuration in force (shaping.config) and
// the list it is chosen from (configlist.h), loaded at start-up, changed,
// saved and removed without a window. Where the user must be told or asked
// something, or the list shown again, an operation says so in its result
// and the panel acts on it (panel/uiktconfig.cpp); the daemon without a panel
// ignores it. The texts are the panel's (uiHooks.text), the services the
// daemon's (shaping.ctlFunc).
#pragma once

#include <string>

#include "udctlfuncs.h"

struct DaemonOptions;

// What the panel does after an operation of the model.
struct ConfigResult {
    int message = 0;           // a text of the texts table to show, or 0
    int question = 0;          // asked before the operation goes on (a save: 114), or 0
    bool listChanged = false;  // the list was read again: the application pulldown follows
    bool changed = false;      // another configuration is in force: the screens show it
    bool loaded = false;       // ... and it is one of the list, with its own options
};

// The shaping record from scratch for a daemon: the services, the built-in
// options' defaults and the command line's (a forced hand, no beep, the
// configuration named with -cf), an empty configuration for the K520 XTR,
// and where the shipped configurations are.
void ShapingStartup(const UdCtlFuncs& services, const DaemonOptions& options);

// The configuration in force at start-up, for the device class in force:
// the one ~/.qrvrc (or -cf) names, else the first of the list, else the
// built-in default; its own COMMAND_LINE options, its maps for the device,
// format 5.0 converted. Tells nobody; returns its list index (0 for the
// built-in default).
int ConfigLoadStartup();
// The list index ConfigLoadStartup returned: the application pulldown's
// first choice.
extern int configStartIndex;

// The device class from the services' device information (the K520 XTR
// without that service), then the configuration in force for it
// (ConfigLoadStartup). The daemon's service waits for the device's first
// line of reply only (StartupDeviceInfo).
int ConfigLoadForDevice();

// Loads list entry `index` and makes it current: an entry that cannot be
// read gives way to the first usable one (message 121, the list read again),
// and when none can be read to the built-in default (loaded false). A
// configuration loaded takes its own options from their defaults, unshifted,
// and is remembered in ~/.qrvrc (message 117 when it cannot be).
ConfigResult ConfigChange(int index);

// Saves the configuration in force under the name. A name already listed is
// overwritten only with `overwrite` set (else question 114, nothing done); a
// new name becomes a new file in the user directory, within its limit of 20
// (else message 120); 115 when the directory cannot be made, 118 when the
// file cannot be written. A saved name is remembered (117 when it cannot be)
// and the list read again.
ConfigResult ConfigSave(const char* name, int overwrite);

// Deletes the user's configuration file `path` listed under `name`; when it
// was the configuration in force, "Any Application" is remembered and the
// list's current entry loaded (ConfigChange). The list is read again.
ConfigResult ConfigRemove(const char* path, const char* name);

// 1 and the path of the list entry with that name; 0, buffer untouched,
// when there is none or it has no path.
int UiKt_GetFileName(const char* name, char* path, int size);
// The file name for a configuration name: every character but letters and
// digits becomes '_', and without noStamp the seconds since the epoch follow.
std::string MungeName(const char* name, int noStamp);
// 1 when the path can be opened as a directory.
int CheckForDirectory(const char* path);
