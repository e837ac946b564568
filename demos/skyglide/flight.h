// SPDX-License-Identifier: MIT
// skyglide's flight: the settings the device buttons change, the view that
// device motion steers, and the eye height clamp. Plain functions on plain
// records; the X front end calls them and does the beeps and drawing.
#pragma once

#include <array>
#include <string>

#include "qrvmath.h"

namespace skyglide {

struct Settings {
    int singleAxisFilter = 0;  // Qrv_SingleAxisFilter
    int transAllowed = 1;      // Qrv_TransAllowed
    int rotAllowed = 1;        // Qrv_RotAllowed
    int rollAllowed = 0;       // Qrv_RollAllowed: 0 keeps only the turn about the vertical
    float sensitivity = 1.0f;  // Qrv_Sensitivity
    int doubleBuffer = 0;      // Qrv_DoubleBuffer
};

struct Flight {
    Settings settings;
    QRV_Matrix worldToEye;  // Qrv_World_to_eye
    int redraw = 0;         // Qrv_Redraw

    Flight();
};

// Tunables of the flight.
inline constexpr float kStartEye[3] = {0.0f, -100.0f, -800.0f};  // translation of the start view
inline constexpr float kMinEyeHeight = 1.0f;
inline constexpr float kTransGain = 400000.0f, kRotGain = 800.0f;
inline constexpr double kTransStep = 3e-7, kRotStep = 1e-7;
inline constexpr float kSensitivityLow = 0.03125f, kSensitivityHigh = 32.0f;

// The view from the start: the identity moved by kStartEye.
void StartView(QRV_Matrix m);

// The eye's height above the ground under the view.
float EyeHeight(const QRV_Matrix worldToEye);

// One merged device motion (six axes and the period): turns the view about
// the eye, moves it, keeps the eye above the ground and asks for a redraw.
void Steer(Flight& f, const float motion[7]);

// What a device button asks of the front end besides a redraw.
struct ButtonEffect {
    int beeps = 0;
    bool rezero = false;  // after the beeps
};

// A device button went down: the settings change; the screen is redrawn at once.
ButtonEffect PressButton(Flight& f, int button);
// A device button came up: only button 9 acts, restoring the start view
// (the screen is redrawn at once, with a beep). true when it acted.
bool ReleaseButton(Flight& f, int button);

// The five status lines, top to bottom.
std::array<std::string, 5> StatusLines(const Settings& s);

}  // namespace skyglide
