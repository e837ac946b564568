// SPDX-License-Identifier: MIT
#include "flight.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace skyglide {

// worldToEye is a plain matrix with no initialiser of its own, so the constructor sets it to the
// start view before Steer or EyeHeight can read it.
Flight::Flight() { StartView(worldToEye); }

void StartView(QRV_Matrix m)
{
    // Starting from the identity leaves the rotation part untouched, so the start view only moves
    // the world by kStartEye, e.g. (0, -100, -800).
    QRV_MakeIdentityMatrix(m);
    QRV_SetTranslationPartOfMatrix(m, kStartEye);
}

float EyeHeight(const QRV_Matrix worldToEye)
{
    QRV_Matrix eye;
    // Inverting the world-to-eye view gives the eye-to-world matrix, whose row 3 holds the eye's
    // world position; for the start view the inverse of the pure translation (0, -100, -800) puts
    // the eye at (0, 100, 800), height 100.
    QRV_InvertMatrix(eye, worldToEye);
    return eye[3][1];
}

void Steer(Flight& f, const float motion[7])
{
    const Settings& s = f.settings;
    float m[7];
    // The motion is copied so the filters and gains below never change the caller's array.
    std::copy(motion, motion + 7, m);
    // The filter gets only the six axis entries; m[6], the period, is left as it came.
    if (s.singleAxisFilter)
        QRV_HighValuePassFilter(m, 6);
    if (!s.transAllowed)
        m[0] = m[1] = m[2] = 0;
    if (!s.rotAllowed)
        m[3] = m[4] = m[5] = 0;
    // With roll off only m[4] survives of the rotation, which the settings describe as the turn
    // about the vertical.
    if (!s.rollAllowed)
        m[3] = m[5] = 0;
    for (int i = 0; i < 3; i++) {
        m[i] *= s.sensitivity * kTransGain;
        m[i + 3] *= s.sensitivity * kRotGain;
    }

    const float scale = QRV_GetMatrixScale(f.worldToEye);
    m[5] = -m[5];
    // The view turns about the eye: the rotation comes after the view.
    QRV_Matrix turn;
    const QRV_Vector axis = {m[3], m[4], m[5]};
    QRV_ArbitraryAxisToMatrix(turn, axis, static_cast<float>(m[6] * kRotStep * scale));
    QRV_Mult44x44(f.worldToEye, f.worldToEye, turn);

    // Worked step: a period of 60 at scale 1 gives 60 * 3e-7 = 1.8e-5, and a translation value of
    // 1 at sensitivity 1 has become 400000, so the eye moves 7.2 units along that axis.
    const double step = m[6] * kTransStep * scale;
    float* t = f.worldToEye[3];
    t[0] = static_cast<float>(t[0] - m[0] * step);
    t[1] = static_cast<float>(t[1] - m[1] * step);
    t[2] = static_cast<float>(t[2] + m[2] * step);

    QRV_Matrix eye;
    // The clamp works on the inverse so only the eye's height changes; inverting back keeps the
    // rotation and the other two coordinates exactly as steered.
    QRV_InvertMatrix(eye, f.worldToEye);
    if (eye[3][1] < kMinEyeHeight) {
        eye[3][1] = kMinEyeHeight;
        QRV_InvertMatrix(f.worldToEye, eye);
    }
    // Only a request: DispatchLoop draws once the X queue is empty, so a burst of motions yields
    // one picture.
    f.redraw = 1;
}

namespace {

// Buttons 1 and 2: translation and rotation cannot both be off; turning
// one off while the other is off turns the other back on.
ButtonEffect ToggleMotion(int& own, int& other)
{
    // Beeps: one when this motion turns on, one when turning it off forces the other back on, none
    // when it simply goes off.
    own = !own;
    if (own)
        return {1, false};
    if (!other) {
        other = 1;
        return {1, false};
    }
    return {};
}

ButtonEffect Toggle(int& flag)
{
    flag = !flag;
    // One beep when the flag turns on, none when it turns off.
    return {flag ? 1 : 0, false};
}

ButtonEffect Button1(Settings& s) { return ToggleMotion(s.transAllowed, s.rotAllowed); }
ButtonEffect Button2(Settings& s) { return ToggleMotion(s.rotAllowed, s.transAllowed); }
ButtonEffect Button3(Settings& s) { return Toggle(s.singleAxisFilter); }
ButtonEffect Button4(Settings& s) { return Toggle(s.rollAllowed); }

ButtonEffect Button5(Settings& s)
{
    // Halving stops before reaching kSensitivityLow: from 1 the steps are 0.5, 0.25, 0.125,
    // 0.0625, and the next halving (0.03125) is refused with no beep.
    if (s.sensitivity * 0.5f <= kSensitivityLow)
        return {};
    s.sensitivity *= 0.5f;
    return {1, false};
}

ButtonEffect Button6(Settings& s)
{
    // Likewise doubling stops at 16, since 32 would reach kSensitivityHigh.
    if (s.sensitivity * 2.0f >= kSensitivityHigh)
        return {};
    s.sensitivity *= 2.0f;
    return {1, false};
}

ButtonEffect Button8(Settings&) { return {1, true}; }

// By button number; buttons 7 and 9 do nothing when pressed.
using ButtonFn = ButtonEffect (*)(Settings&);
// Indexed directly by button number, so entry 0 is a filler; the table has nine entries, so button
// 9 falls outside it and is handled on release instead.
constexpr ButtonFn kPress[] = {nullptr, Button1, Button2, Button3, Button4, Button5, Button6, nullptr, Button8};

}  // namespace

ButtonEffect PressButton(Flight& f, int button)
{
    // Out-of-range or empty entries return an effect with no beeps and no rezero.
    if (button < 1 || button >= static_cast<int>(std::size(kPress)) || !kPress[button])
        return {};
    return kPress[button](f.settings);
}

bool ReleaseButton(Flight& f, int button)
{
    if (button != 9)
        return false;
    StartView(f.worldToEye);
    f.redraw = 1;
    return true;
}

std::array<std::string, 5> StatusLines(const Settings& s)
{
    auto onOff = [](int flag) { return flag ? "ON " : "OFF"; };
    char buf[5][64];
    snprintf(buf[0], sizeof buf[0], "1) Translation %s", onOff(s.transAllowed));
    snprintf(buf[1], sizeof buf[1], "2) Rotation %s", onOff(s.rotAllowed));
    snprintf(buf[2], sizeof buf[2], "3) Single Axis Filter %s", onOff(s.singleAxisFilter));
    snprintf(buf[3], sizeof buf[3], "4) Roll %s", onOff(s.rollAllowed));
    // Below 1 the sensitivity is shown as a fraction, e.g. 0.25 gives " 1 / 4"; from 1 up it is
    // shown as a whole number, e.g. 16.
    if (s.sensitivity < 1.0f)
        snprintf(buf[4], sizeof buf[4], "5/6) Sensitivity: %2d /%2d", 1, static_cast<int>(1.0f / s.sensitivity));
    else
        snprintf(buf[4], sizeof buf[4], "5/6) Sensitivity:   %2d ", static_cast<int>(s.sensitivity));
    return {buf[0], buf[1], buf[2], buf[3], buf[4]};
}

}  // namespace skyglide
