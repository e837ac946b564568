// SPDX-License-Identifier: MIT
// The cantilever: a square elastic beam standing on a base plate, loaded by
// the device's forces and torques, ringing down when the ball is let go.
// Plain records and functions; the X front end only draws what they give.
#pragma once

#include <X11/X.h>
#include <array>
#include <vector>

#include "qrvmath.h"
#include "motionstate.h"
#include "switches.h"

namespace vibes {

// Beam constants: Young's modulus, Poisson's ratio, section edge, length.
constexpr float E = 1.0f, v = 0.33f, D = 2.0f, L = 10.0f;
constexpr int kSections = 6, kCorners = 4 * kSections, kQuads = 21;
constexpr double kClearSeconds = 0.025;  // lines stay on the window this long
constexpr float kRest = 1e-5f;           // bends below this end the ring-down

struct Corner {
    float p[3];
    float n[3];
};
using Beam = std::array<Corner, kCorners>;
using Quad = std::array<int, 4>;

// The 21 quads of every beam outline (four sides of five segments, then the
// tip), as corner numbers: corner 4 x section + corner of section.
extern const std::array<Quad, kQuads> kQuadList;
extern const float kBasePoints[8][3];
extern const int kBaseIndex[6][4];
extern const Beam VPart;  // the unloaded beam

// Ten recent values and their mean.
struct Ring {
    std::array<float, 10> value{};
    int cursor = 0;
    float mean = 0;
    void Push(float x);
    void Clear() { value.fill(0.0f); }
};

enum Colour { White, Cyan, Blue, Green, Yellow, kColours };

struct Vibes {
    // The load and what it gives.
    float F = 0, A = 0, stress = 0, e = 0, J = 0, G = 0, T = 0, theta = 0, shear_x = 0, shear_z = 0;
    Ring average_e, average_shear, average_shear_x, average_shear_z;  // their means: last_e ...
    float max_tension = 0, max_compression = 0, max_shear = 0, min_shear = 0;
    double TIME = 0;  // phase of the ring-down, radians
    float damping_factor = 0.9f;

    QRV_Matrix world_to_eye, eye_to_world, modelMatrix, proj;
    demowin::MotionState state;

    int SingleAxisFilter = 0, TransAllowed = 1, RotAllowed = 1;
    int apply_stress = 1;  // the device loads the beam; 0 while Shift is held
    int draw_extents = 1;
    float sensitivity = 1.0f;
    int stop_drawing = 0, shift = 0, ball_released = 0;
    int firstTime = 0;  // 0 before the first picture, 1 until a motion came

    Beam V, V1, V2, V3, V4;  // current, max stretch, max compression, min and max twist
};

// Start values, the projection and the unloaded beams.
void Init(Vibes& s);
void ResetView(QRV_Matrix world_to_eye);

void BuildCantilever(Beam& out, float strain, float twist, float bendZ, float bendX);
// The current beam and, with the outlines on, the four extreme ones.
void BuildBeams(Vibes& s);
// The load of one motion in world directions (apply_ktdata).
void ApplyLoad(Vibes& s, const float m[7]);
// The merged device motion, changed in place.
void Motion(Vibes& s, float m[7]);

using demowin::Request;
Request PressButton(Vibes& s, int button);
Request ReleaseButton(Vibes& s, int button);
// Keys: 1 when the program is to end.
bool PressKey(Vibes& s, KeySym key);
bool ReleaseKey(Vibes& s, KeySym key);

// One frame of the frame loop.
struct Clock {
    double t_prev = 0, t_clear = 0;
};
struct FrameResult {
    bool lastFrame = false;  // stop animating until the next device message
    bool clear = false;      // clear the window first
    bool draw = false;       // draw the picture
};
FrameResult Frame(Vibes& s, Clock& clock, double now);

// The picture as line segments in window pixels, by colour.
struct Segment {
    int x1, y1, x2, y2;
};
using Picture = std::array<std::vector<Segment>, kColours>;
void Draw(const Vibes& s, int width, int height, Picture& out);

}  // namespace vibes
