// SPDX-License-Identifier: MIT
// The daemon context record: the facts about the user's session the daemon
// finds out once at start-up and every part of it reads from here. The
// start-up sequence writes them; the control module, the panel and the
// main program only read them.
#pragma once

#include "uddev.h"

// A hand the command line forces on the panel's button pictures ("-left",
// "-right"), or none.
enum class ForcedHand { none, left, right };

// The daemon's command line as ParseCmdLine read it, option by option: the
// only reading of the argument vector. Every option is off (0, none, no
// text) until its argument is seen; the texts point into the argument vector,
// which lives as long as the process.
//
// One owner for each fact:
// - what the command line said is here, and nowhere else;
// - the control module's working state that some options only start
//   (udCtlData: sendToFocus and its lock for "-GL", cacheEnabled and its
//   lock for "-nocache", errorsEnabled and logToFile for "-e" and "-E",
//   startedByInit for "-local") and the device path of devInfo ("-d") are
//   theirs, which the scan writes;
// - the hand in force is the shaping record's (shaping.rightHanded), the
//   device's switch is devInfo.rightHanded; `hand` is only what the command
//   line forces, which the panel applies at start-up (UdUiSetOrientation
//   then keeps the device from changing it);
// - the panel's own flags (UdUi_data) start from these options and follow
//   a loaded configuration's COMMAND_LINE; that value never changes
//   anything here, so never whether the daemon reads its device.
struct DaemonOptions {
    bool demoMode;           // "-demo": run without a device; the panel shows its Demo tab
    bool debug;              // "-debug": UdCtlLogMessage writes; the panel shows its Debug tab
    bool testMode;           // "-t": the client-message translator prints every packet
    bool multiDaemon;        // "-multidaemon": another running daemon is tolerated
    bool requireKnownWM;     // "-require_supported_wm"
    ForcedHand hand;         // "-left", "-right" (with both, right)
    bool noPanel;            // "-nb", "-soft5080": no panel window
    bool noBeep;             // "-nobeep"
    bool noCustom;           // "-nocustom": no custom functions on the panel
    bool catia;              // "-CATIA", "-dial": the CATIA switches on the General screen
    bool noLpfkLabels;       // "-nolpfklabels"
    bool noLpfkLights;       // "-nolpfklights"
    bool unigraphics;        // "-ug": the panel's Unigraphics colours
    bool version5;           // "-V5": the older client-message atoms
    const char* configName;  // "-cf": the configuration to start with (the first one given)
    const char* helpFile;    // "-hf": the panel's help file
    UdDevOptions device;     // "-norezero", "-curve245"
    bool evdev;              // "-evdev": a joystick through uinput beside the X road
    bool evdevScroll;        // "-evdev-scroll": a scroll wheel through uinput
};

struct DaemonContext {
    char homeDir[128];        // the user's home: the panel's files, $HOME of the daemon
    const char* displayName;  // the X display served (also in $DISPLAY)
    DaemonOptions options;    // the command line
};

extern DaemonContext daemonContext;
