// SPDX-License-Identifier: MIT
// The device-button settings that the demos share: the translation and
// rotation switches and the sensitivity steps, with the beep each asks for.
#pragma once

namespace demowin {

// What a device button asks of the program besides the state change.
enum Request { kNothing, kBeep, kBeepRezero };

// Translations and rotations are switched in a pair: turning one off while
// the other is off turns the other on again. A beep for each that turns on.
inline Request ToggleMotionKind(int& mine, int& other)
{
    mine = !mine;
    if (mine)
        return kBeep;
    if (!other) {
        other = 1;
        return kBeep;
    }
    return kNothing;
}

// A switch that beeps when it turns on.
inline Request ToggleSwitch(int& value)
{
    value = !value;
    return value ? kBeep : kNothing;
}

// Halving stops above 1/32 and doubling below 32, so the steps run from
// 1/16 to 16.
inline Request HalveSensitivity(float& s)
{
    if (s * 0.5f <= 0.03125f)
        return kNothing;
    s *= 0.5f;
    return kBeep;
}

inline Request DoubleSensitivity(float& s)
{
    if (s * 2.0f >= 32.0f)
        return kNothing;
    s *= 2.0f;
    return kBeep;
}

}  // namespace demowin
