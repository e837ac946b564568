// SPDX-License-Identifier: MIT
// The shaping record: the configuration in force and the state of the
// button functions, which the motion pipeline and the button dispatch work
// on and the control panel reads and edits (through the same record).
#pragma once

#include "tlconfig.h"
#include "udctlfuncs.h"

struct Shaping {
    UdCtlFuncs ctlFunc;   // the daemon's services
    TlConfig config;      // the configuration in force
    int deviceClass;      // 1 K520 XTR or unknown, 2 K210 family, 3 K310 family
    int rightHanded;
    int beepEnabled;
    int configModified;   // the configuration in force differs from its file

    int shiftState;       // 0 unshifted, 1 shift held, 2 shift lock, 3 no shift function mapped
    int keepOnTop;
    int lpfkMode;         // 0 the device side, 1 the LPFK side
    int lpfkPage;         // 0 to 5

    // Single-axis mode: the axes on their own, and the mask before it.
    int singleAxisMask, singleAxisSaved;
    // Pan only and zoom only, and the mask before either.
    int panOnly, zoomOnly, panZoomSaved;
};

extern Shaping shaping;
// Set when the command line fixed the handedness: the device's switch is then ignored.
extern int UdUiSetOrientation;

// The record from scratch: everything 0, the configuration released.
void ShapingReset();

// "Beep": the beep service with "cC", when beeping is on.
void ShapingBeep();

// The switch rules of the filter mask, shared by the panel's switches and
// the button functions.
// Group switches: 0 translations, 1 rotations, 2 dominant axis, 3 rotate
// about line segment. Never leaves both translations and rotations off; 1.
int UiKtFilt_CheckSetFilter(int which, int on);
// One axis on or off; 0 (and a message) when turning it off would leave no
// axis on.
int UiKtFilt_CheckSetAxis(int axis, int on);
