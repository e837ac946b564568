// SPDX-License-Identifier: MIT
#include "shaping.h"

#include "builtins.h"
#include "tlfilter.h"
#include "udmodel.h"
#include "uihooks.h"
#include "uistrings.h"

// A device's configuration section is the device layer's class.
static_assert(int{UD_CLASS_K520XTR} == int{TL_DEVICE_K520XTR} && int{UD_CLASS_K210} == int{TL_DEVICE_K210} &&
              int{UD_CLASS_K310} == int{TL_DEVICE_K310});

Shaping shaping;
int UdUiSetOrientation = 0;

void ShapingReset()
{
    // The configuration is released while the record still holds it; the assignment that follows
    // then zeroes every field, configModified and shiftState included.
    TlFreeConfigStructure(&shaping.config);
    shaping = Shaping{};
}

void ShapingBeep()
{
    // Beeps only when beepEnabled is exactly 1 and a beep service is installed; with either
    // missing it is silent.
    if (shaping.beepEnabled == 1 && shaping.ctlFunc.beep)
        shaping.ctlFunc.beep("cC");
}

bool IsShiftEntry(const TlConfig& c, const TlButtonMap& e)
{
    // An entry whose index falls outside buttonNumbers is never taken for shift, so a stale index
    // is never read past the table.
    return e.type == TL_TYPE_NUMBER && e.index >= 0 && e.index < c.numButtonNumbers &&
           c.buttonNumbers[e.index].number == FN_SHIFT;
}

bool ShiftAvailable(const TlConfig& c, int deviceClass)
{
    // Entries 0 to 23: buttons 1 to C and their shifted copies, since kShiftedLayer is 12.
    for (int e = 0; e < 2 * kShiftedLayer; e++)
        if (IsShiftEntry(c, c.buttonUser[deviceClass][e]))
            return true;
    return false;
}

void ShapingSetShiftLock(bool on)
{
    shaping.shiftState = AfterShiftLock(on);
    if (on)
        ShapingBeep();
}

int UiKtFilt_CheckSetFilter(int which, int on)
{
    TlConfig& c = shaping.config;
    int& mask = c.currentHighPassMask;
    switch (which) {
    case 0:
        if (on) {
            mask |= kFilterTranslationGroup;
            ShapingBeep();
        } else {
            // Turning translations off sets the rotation group when rotations are not on, so the
            // mask never ends with both groups off.
            if (!(mask & kFilterRotations))
                mask |= kFilterRotationGroup;
            mask &= ~kFilterTranslationGroup;
        }
        break;
    case 1:
        if (on) {
            mask |= kFilterRotationGroup;
            ShapingBeep();
        } else {
            if (!(mask & kFilterTranslations))
                mask |= kFilterTranslationGroup;
            mask &= ~kFilterRotationGroup;
        }
        break;
    case 2:
        if (on) {
            mask |= kFilterDominant;
            ShapingBeep();
        } else {
            mask &= ~kFilterDominant;
        }
        break;
    case 3:
        if (on)
            c.bitFieldUser |= kUserLineSegment;
        else
            c.bitFieldUser &= ~kUserLineSegment;
        break;
    // An unknown switch changes nothing and leaves configModified as it was, yet still reports 1.
    default:
        return 1;
    }
    shaping.configModified = 1;
    return 1;
}

int UiKtFilt_CheckSetAxis(int axis, int on)
{
    int& mask = shaping.config.currentHighPassMask;
    const int bit = FilterAxisBit(axis);
    if (on) {
        mask |= bit;
        ShapingBeep();
        if (mask & kFilterTranslationAxes)
            mask |= kFilterTranslations;
        if (mask & kFilterRotationAxes)
            mask |= kFilterRotations;
    } else {
        const int rest = mask & ~bit;
        // The check looks at the mask without this axis; when no axis is left, the mask stays
        // untouched and 0 is returned.
        if (!(rest & kFilterAllAxes)) {
            uiHooks.showMessage(TEXT_ALLAXESOFF);  // "You cannot turn all translations and rotations off at the same time."
            return 0;
        }
        mask = rest;
        // The group flags are derived from the axes left: a group with at least one axis on keeps
        // its flag, an empty group loses it.
        mask = (mask & kFilterTranslationAxes) ? mask | kFilterTranslations : mask & ~kFilterTranslations;
        mask = (mask & kFilterRotationAxes) ? mask | kFilterRotations : mask & ~kFilterRotations;
    }
    shaping.configModified = 1;
    return 1;
}
