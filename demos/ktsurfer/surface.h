// SPDX-License-Identifier: MIT
// One bicubic Bezier patch edited with the Kinetrope: control points, the
// selection, the patch drawn by forward differencing, picking and the
// device's moves. Plain records and functions; the X front end draws the
// lines they give.
#pragma once

#include <X11/X.h>
#include <array>
#include <vector>

#include "qrvmath.h"
#include "motionstate.h"
#include "switches.h"

namespace surfer {

constexpr int kMaxSelection = 16;
constexpr float kPickLimit = 1e6f;  // squared pixels: farther points are not picked

struct Surfer {
    float geomx[4][4], geomy[4][4], geomz[4][4];  // [row][column]
    int row[kMaxSelection] = {}, column[kMaxSelection] = {};
    int next_selection_set_element = 0;

    int nS = 5, nT = 5, nSegments = 64;  // curves in each direction, segments a curve
    float delta = 0, deltaS = 0, deltaT = 0;
    QRV_Matrix Gx, Gy, Gz, Ax, Ay, Az, Eds, EdtT, DDx, DDy, DDz;

    QRV_Matrix world_to_eye, eye_to_world, proj_matrix, eye_to_window;
    demowin::MotionState state_wtoe;
    int width = 0, height = 0;

    int TransAllowed = 1, RotAllowed = 1;
    float sensitivity = 1.0f;
    int display_ctrl_mesh = 1, world_space_dominant = 1, shift_depressed = 0;
    int picking_mode = 0, mousex = 0, mousey = 0;
};

extern const QRV_Matrix bezierBasis;

// Start values for a window of the size given, and the patch computed once.
void Init(Surfer& s, int width, int height);
// Projects the control points and fills the forward-difference matrices.
void InitPatches(Surfer& s);

struct Point {
    short x, y;
};
// A curve of n segments from its start value and differences in x and y:
// n + 1 points.
void DrawBezierCurve(int n, const float x[4], const float y[4], std::vector<Point>& out);
// The nS + nT curves of the surface, each a polyline.
void DrawBezierSurface(const Surfer& s, std::vector<std::vector<Point>>& curves);

struct MeshSegment {
    int x1, y1, x2, y2;
    bool selected;  // an end is in the selection set
};
void DrawCtrlMesh(const Surfer& s, std::vector<MeshSegment>& out);

bool Selected(const Surfer& s, int r, int c);
// Picks the control point nearest the pointer (mousex, mousey).
void Pick(Surfer& s);
// One device motion (changed in place).
void Motion(Surfer& s, float m[7]);

using demowin::Request;
Request PressButton(Surfer& s, int button);
Request ReleaseButton(Surfer& s, int button);
// Keys: 1 when the program is to end.
bool PressKey(Surfer& s, KeySym key);
bool ReleaseKey(Surfer& s, KeySym key);

}  // namespace surfer
