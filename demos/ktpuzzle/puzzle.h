// SPDX-License-Identifier: MIT
// The cube puzzle: seven pieces of a 3x3x3 cube, their faces, placements,
// picking, the device's moves with snapping to the grid, and the solved
// test. Plain records and functions; the X front end draws the polygons
// that Render gives.
#pragma once

#include <X11/X.h>
#include <array>
#include <vector>

#include "qrvmath.h"
#include "motionstate.h"
#include "switches.h"

namespace puzzle {

constexpr int kPieces = 7, kCells = 27, kPoints = 64, kFaces = 128;
constexpr int kFrame = 7;  // the outer frame's object number
constexpr int kShades = 3;
constexpr float kCellEdge = 40;

struct Cell {
    int piece;
    float centre[4];  // x, y, z, 1 at home
};

struct Face {
    int corner[4];  // grid points, counter-clockwise seen from outside
    int object;
};

struct DrawItem {
    int face;
    int object;
    float centre[3];
    float key;  // depth in eye space: smallest is farthest
};

struct Object {
    int selected;
    float centre[3];
    int colour;
};

// A face as drawn: window pixels, and its fill (a shade of its piece,
// white when selected) or none for the frame, which is outlined in white.
enum Fill { kShade0, kShade1, kShade2, kSelected, kOutline };
struct Polygon {
    int x[4], y[4];
    int object;
    Fill fill;
};

struct Puzzle {
    std::array<Cell, kCells> cells;
    std::array<std::array<float, 3>, kPoints> points;
    std::array<Face, kFaces> faces;
    std::array<DrawItem, kFaces> list;
    std::array<Object, kPieces + 1> objects;

    QRV_Matrix obj_to_world[kPieces], lastMatrix[kPieces];
    QRV_Matrix world_to_eye, obj_to_eye[kPieces + 1];
    std::array<demowin::MotionState, kPieces> pieceState;
    demowin::MotionState viewState;
    QRV_Matrix Qrv_Persp, view_mat;
    int width = 0, height = 0;

    int Qrv_TransAllowed = 1, Qrv_RotAllowed = 1, Qrv_SingleAxisFilter = 0, Qrv_KeepInClip = 1;
    float Qrv_Sensitivity = 1.0f;
    int ShiftKey = 0, Winner = 0, done = 0, PlayAgain = 1;

    std::vector<Polygon> drawn;  // the last picture, back to front
};

// Where each piece flies at the start of a game.
extern const float kTargets[kPieces][3];

// The cells, grid, faces and view for a window of the size given, then a reset.
void Init(Puzzle& p, int width, int height);
// Every piece home and unselected; centres and the drawing list anew (get_data).
void Reset(Puzzle& p);
void ResetView(Puzzle& p);

// The scatter at the start: one frame of dt seconds, and the end.
void ScatterStep(Puzzle& p, double dt);
void ScatterEnd(Puzzle& p);
// The spin: the start (view reset, nothing selected), one frame, the end.
void SpinBegin(Puzzle& p);
void SpinStep(Puzzle& p);
// Puts one piece back in its home placement (showing the solution).
void ShowHome(Puzzle& p, int piece);

// Sorts the faces far to near and fills p.drawn.
void Render(Puzzle& p);

// The selected piece, or -1.
int Selected(const Puzzle& p);
// A click at window pixel (x, y): toggles the piece drawn on top there.
void Pick(Puzzle& p, int x, int y);
// Point in a projected quad: an odd number of crossings on the way out.
bool Inside(const Polygon& q, int x, int y);

// The merged device motion (changed in place).
void Motion(Puzzle& p, float m[7]);
bool InsideCube(const Puzzle& p, int piece, const QRV_Matrix m);
bool Overlaps(const Puzzle& p, int piece, const QRV_Matrix m);
bool Solved(const Puzzle& p);

using demowin::Request;
Request PressButton(Puzzle& p, int button);
Request ReleaseButton(Puzzle& p, int button);

}  // namespace puzzle
