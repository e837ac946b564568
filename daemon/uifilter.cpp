// SPDX-License-Identifier: MIT
// The motion pipeline and the dispatch of device events by kind.
#include "uifilter.h"

#include <cmath>
#include <cstdio>

#include "qrvmath.h"
#include "shaping.h"
#include "tlfilter.h"
#include "uihooks.h"

namespace {

// Scaled axis values are held within plus or minus this bound before they become integers.
constexpr float kLimit = 32766;

// Lowest set bit of a mask, or -1.
int LowestBit(int32_t mask)
{
    // Scans up from bit 0: a mask of binary 1010 gives 1, so of several buttons changing in one
    // event only the lowest is dispatched.
    for (int bit = 0; bit < 32; bit++)
        if (static_cast<uint32_t>(mask) & (1u << bit))
            return bit;
    return -1;
}

}  // namespace

int32_t UdUiScaleAxis(int32_t axis, const float* sens, float tuning, int i)
{
    // For example, 100 with overall 2, axis 1.5 and tuning 1 gives 300; 20000 with 4, 1 and 1
    // gives 80000, which is held at 32766.
    float v = static_cast<float>(axis) * sens[kSensOverall] * sens[i] * tuning;
    if (static_cast<double>(v) > kLimit)
        v = kLimit;
    else if (static_cast<double>(v) < -kLimit)
        v = -kLimit;
    return static_cast<int32_t>(v);  // truncation toward zero
}

void UdUiMotion(UdEvent* ev)
{
    const TlConfig& c = shaping.config;
    const int d = shaping.deviceClass;
    const int mask = c.currentHighPassMask;
    int32_t* a = ev->axes;
    if (c.bitFieldUser & kUserReverseYZ) {
        int32_t y = a[1];
        a[1] = a[2];
        a[2] = y;
    }
    for (int i = 0; i < 6; i++) {
        // An axis keeps its value only when both its group (translations for 0 to 2, rotations for
        // 3 to 5) and its own axis bit are set.
        const bool groupOn = mask & (i < 3 ? kFilterTranslations : kFilterRotations);
        if (!groupOn || !(mask & FilterAxisBit(i)))
            a[i] = 0;
    }
    for (int i = 0; i < 6; i++)
        a[i] = UdUiScaleAxis(a[i], c.currentSens[d], c.tuningScalars[d][i], i);
    if (c.bitFieldUser & kUserLineSegment) {  // CATIA: rotations become keystrokes
        // The keystroke is chosen from the scaled rotations, before they are zeroed.
        SendCatiaEvent(ev);
        a[3] = a[4] = a[5] = 0;
    }
    // The dominant-axis filter comes last, so it works on the values after the switches, the
    // scaling and the CATIA step.
    if (mask & kFilterDominant) {
        float v[6];
        for (int i = 0; i < 6; i++)
            v[i] = static_cast<float>(a[i]);
        QRV_HighValuePassFilter(v, 6);
        for (int i = 0; i < 6; i++)
            a[i] = static_cast<int16_t>(static_cast<int32_t>(v[i]));
    }
}

void SendCatiaEvent(const UdEvent* ev)
{
    float r[3] = {static_cast<float>(ev->axes[3]), static_cast<float>(ev->axes[4]), static_cast<float>(ev->axes[5])};
    QRV_HighValuePassFilter(r, 3);
    // The sign of the filtered rotations' sum chooses Up or Down; a sum of zero sends nothing.
    const float sum = r[0] + r[1] + r[2];
    if (sum == 0 || !shaping.ctlFunc.sendEvent)
        return;
    // Static, so the event handed to sendEvent stays in place after the return; it is cleared on
    // each use.
    static UdEvent key;
    key = UdEvent{};
    key.kind = UD_EVENT_KEY;
    snprintf(UdEventText(&key), UD_EVENT_TEXT_MAX, "%s", sum > 0 ? "<Alt_L><Up>" : "<Alt_L><Down>");
    shaping.ctlFunc.sendEvent(&key);
}

float UiKt_SliderToScaleFactor(int step)
{
    // For example, kSensStepOne + 3 gives 8 and kSensStepOne - 2 gives 0.25.
    const int e = step - kSensStepOne;
    const float f = static_cast<float>(std::pow(2.0, std::abs(e)));
    return e < 0 ? 1.0f / f : e == 0 ? 1.0f : f;
}

int UiKt_ScaleFactorToSlider(float factor)
{
    constexpr int below = kSensStepOne - kSensStepMin, above = kSensStepMax - kSensStepOne;
    if (factor < std::ldexp(1.0f, -below))
        return kSensStepMin;
    // For example, a factor of 3 passes 1 and 2 and first reaches 4, giving kSensStepOne + 2.
    for (int i = -below; i <= above; i++)
        if (std::ldexp(1.0, i) >= factor)
            return i + kSensStepOne;
    return kSensStepMax + 1;
}

int UdUiFilter(UdEvent* ev)
{
    switch (ev->kind) {
    case UD_EVENT_MOTION:
        UdUiMotion(ev);
        return 0;
    case UD_EVENT_BUTTON: {
        UdUi_SetButtons(ev);
        int rc = 0;
        // A press is looked at before a release; an event with no change returns 0 without
        // flushing.
        if (int b = LowestBit(ev->pressed); b >= 0)
            rc = UdUi_RemapButtonEvent(&shaping.config, b, ev, 1);
        else if (int r = LowestBit(ev->released); r >= 0)
            rc = UdUi_RemapButtonEvent(&shaping.config, r, ev, 0);
        else
            return 0;
        uiHooks.flush();
        return rc;
    }
    case UD_EVENT_MOTION_REST:
        if (shaping.lpfkMode == 1)
            uiHooks.lpfkLights();
        return 0;
    case UD_EVENT_HANDEDNESS:
        if (!UdUiSetOrientation) {
            shaping.rightHanded = ev->value;
            uiHooks.updateActiveScreen();
        }
        return 0;
    default:
        return 0;
    }
}

int UdUiSetMode(int mode)
{
    if (mode == 0 || mode == -1)
        uiHooks.setMode(mode);
    return 0;
}

int UdUiOutOfBand(const UdEvent* ev)
{
    if (ev && ev->kind == UD_EVENT_OUT_OF_BAND) {
        char line[UD_EVENT_TEXT_MAX + 32];
        snprintf(line, sizeof line, "Out of Band Message: %s\n", UdEventText(const_cast<UdEvent*>(ev)));
        uiHooks.logError(line);
    }
    return 0;
}
