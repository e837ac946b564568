// SPDX-License-Identifier: MIT
// The shaping record: the configuration in force and the state of the
// button functions, which the motion pipeline and the button dispatch work
// on and the control panel reads and edits (through the same record).
#pragma once

#include "tlconfig.h"
#include "udctlfuncs.h"

// The shift function: the device's buttons 1 to C reach their shifted layer
// (map entries 13 to 24) while shift is held or locked.
enum class ShiftState : int {
    Off = 0,          // unshifted
    Held = 1,         // shift pressed once: the next button press is shifted
    Locked = 2,       // shift lock
    Unavailable = 3,  // no button carries the shift function
};

// The transitions, without side effects.
constexpr bool Shifted(ShiftState s)
{
    return s == ShiftState::Held || s == ShiftState::Locked;
}
// The shift button released: off, held, locked and off again.
constexpr ShiftState AfterShiftButton(ShiftState s)
{
    switch (s) {
    case ShiftState::Off: return ShiftState::Held;
    case ShiftState::Held: return ShiftState::Locked;
    case ShiftState::Locked: return ShiftState::Off;
    default: return s;
    }
}
// Any other button function ending with a release: a held shift is one shot.
constexpr ShiftState AfterOtherButton(ShiftState s)
{
    return s == ShiftState::Held ? ShiftState::Off : s;
}
// The panel's shift lock switch.
constexpr ShiftState AfterShiftLock(bool on)
{
    return on ? ShiftState::Locked : ShiftState::Off;
}
// A configuration loaded: unshifted, if shift can be had at all.
constexpr ShiftState AfterLoad(bool available)
{
    return available ? ShiftState::Off : ShiftState::Unavailable;
}
// A button's mapping changed: the state stays unless shift came or went.
constexpr ShiftState AfterMapping(ShiftState s, bool available)
{
    return !available ? ShiftState::Unavailable : s == ShiftState::Unavailable ? ShiftState::Off : s;
}

// The button numbers the button dispatch knows by number: 1 to 9, then A,
// B and C; the shifted layer follows the twelve.
inline constexpr int kButton9 = 9, kButtonA = 10, kButtonC = 12;
inline constexpr int kShiftedLayer = 12;  // map entry b + 12 is b shifted
// The LPFK side's pages (rows of keys) 0 to 5.
inline constexpr int kLpfkPages = 6;

// The overall factor's place in a sensitivity row, after the six axes.
inline constexpr int kSensOverall = 6;
// The overall factor's steps: factor 2^(step - kSensStepOne). The slider
// goes from 1/64 to 64; the sensitivity buttons reach 1/128 (step 0).
inline constexpr int kSensStepLowest = 0, kSensStepMin = 1, kSensStepOne = 7, kSensStepMax = 13;

struct Shaping {
    UdCtlFuncs ctlFunc;   // the daemon's services
    TlConfig config;      // the configuration in force
    int deviceClass;      // 1 K520 XTR or unknown, 2 K210 family, 3 K310 family
    int rightHanded;
    int beepEnabled;
    int configModified;   // the configuration in force differs from its file

    ShiftState shiftState;
    int keepOnTop;
    int lpfkMode;         // 0 the device side, 1 the LPFK side
    int lpfkPage;         // 0 to kLpfkPages - 1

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

// Whether some button, in either layer, carries the shift function.
bool ShiftAvailable(const TlConfig& c, int deviceClass);
// Whether map entry `e` is the shift function.
bool IsShiftEntry(const TlConfig& c, const TlButtonMap& e);
// The shift lock switch set or cleared (the panel's, on either side);
// beeps when set.
void ShapingSetShiftLock(bool on);

// The switch rules of the filter mask, shared by the panel's switches and
// the button functions.
// Group switches: 0 translations, 1 rotations, 2 dominant axis, 3 rotate
// about line segment. Never leaves both translations and rotations off; 1.
int UiKtFilt_CheckSetFilter(int which, int on);
// One axis on or off; 0 (and a message) when turning it off would leave no
// axis on.
int UiKtFilt_CheckSetAxis(int axis, int on);
