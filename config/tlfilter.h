// SPDX-License-Identifier: MIT
// The bits of a configuration's filter mask (currentHighPassMask) and of its
// user bit field (bitFieldUser): one place for what each bit means to the
// motion pipeline, the button functions and the panel's switches.
#pragma once

// The filter mask.
inline constexpr int kFilterDominant = 0x001;      // only the strongest axis passes
inline constexpr int kFilterTranslations = 0x008;  // the translation group
inline constexpr int kFilterRotations = 0x010;     // the rotation group
// Axis 0 to 5 (TX, TY, TZ, RX, RY, RZ).
constexpr int FilterAxisBit(int axis)
{
    return 1 << (5 + axis);
}
inline constexpr int kFilterTranslationAxes = 0x0E0, kFilterRotationAxes = 0x700;
inline constexpr int kFilterAllAxes = kFilterTranslationAxes | kFilterRotationAxes;
// A group bit with its three axes.
inline constexpr int kFilterTranslationGroup = kFilterTranslations | kFilterTranslationAxes;
inline constexpr int kFilterRotationGroup = kFilterRotations | kFilterRotationAxes;
// Every axis and both groups: all motion passes.
inline constexpr int kFilterAllMotion = kFilterTranslationGroup | kFilterRotationGroup;

// The user bit field.
inline constexpr unsigned kUserLineSegment = 0x40;  // rotations become keystrokes (rotate about line segment)
inline constexpr unsigned kUserReverseYZ = 0x80;    // Y and Z exchanged
