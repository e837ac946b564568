// The panel record: the configuration in force and the panel's state, read
// and written directly by the panel's modules and by the motion and button
// processing of the daemon.
#pragma once

#include "tlconfig.h"
#include "udctlfuncs.h"
#include "uistrings.h"

// Panel screens of note: the small device and LPFK panels.
inline constexpr int UI_SCREEN_SMALL = 12, UI_SCREEN_SMALL_LPFK = 13;

struct UdUi_Data {
    UdCtlFuncs ctlFunc;   // the daemon's services
    char homeDir[128];
    TlConfig config;      // the configuration in force
    int deviceClass;      // 1 K520 XTR or unknown, 2 K210 family, 3 K310 family

    // Option flags (command line and the configuration's COMMAND_LINE).
    int guiEnabled, panelMapped, demoMode, debugMode, customEnabled, catiaMode, beepEnabled;
    int lpfkLabelsEnabled, lpfkLightsEnabled, rightHanded;

    int activeScreen;
    int shiftState;       // 0 unshifted, 1 shift held, 2 shift lock, 3 no shift function mapped
    int keepOnTop;
    int lpfkMode;         // 0 the device side, 1 the LPFK side
    int configModified;
    int lpfkPage;         // 0 to 5

    // Button function state.
    int singleAxisMask, singleAxisSaved;
    int panOnly, zoomOnly, panZoomSaved;

    const char* strings[UI_NUM_STRINGS];
};

extern UdUi_Data UdUi_data;
// Set when the command line fixed the handedness: the device's switch is then ignored.
extern int UdUiSetOrientation;

// The option flags at their defaults.
void UdUi_DefaultFlags();
// The English texts (until the resource file is read).
void UdUi_DefaultStrings();
