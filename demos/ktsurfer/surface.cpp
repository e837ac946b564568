// SPDX-License-Identifier: MIT
#include "surface.h"

#include <X11/keysym.h>
#include <algorithm>
#include <cstring>
#include <utility>

namespace surfer {

// The cubic Bezier basis M in the power order t³, t², t, 1; A = M·G·M turns a 4×4 grid of control
// values G into patch polynomial coefficients.
const QRV_Matrix bezierBasis = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};

namespace {

// kFov is passed as a short to QRV_PerspectiveToMatrix; kNear and kFar bound the depth range.
constexpr float kFov = 600, kNear = 0.1f, kFar = 10000.0f;
const QRV_Vector kViewPivot = {0, 0, -250};
constexpr float kNearestView = -700;  // the view comes no closer than this

// A pure translation placing the eye at height y and depth kNearestView; it sets no rotation.
void HomeView(QRV_Matrix w, float y)
{
    const QRV_Vector t = {0, y, kNearestView};
    QRV_MakeTranslationMatrix(w, t);
}

// A control point in window coordinates with depth.
void ToWindow(const Surfer& s, int r, int c, QRV_Vector out)
{
    const QRV_Vector p = {s.geomx[r][c], s.geomy[r][c], s.geomz[r][c]};
    QRV_Vector eye;
    QRV_Mult14x44(eye, p, s.world_to_eye);
    QRV_MultFull14x44(out, eye, s.eye_to_window);
}

// One step along the row direction: each row takes on the next.
void StepRows(QRV_Matrix m)
{
    // Rows go top to bottom, so row r adds row r+1 before that row changes: p, Δ, Δ², Δ³ becomes
    // p+Δ, Δ+Δ², Δ²+Δ³, Δ³, one forward-difference step.
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++)
            m[r][c] += m[r + 1][c];
}

// Draws count curves from row 0 of x and y, then advances the tables step times. With nSegments 12
// and count 4, step is 4, so the curves sit at steps 0, 4, 8 and 12. z is stepped only to keep it
// in line.
void Curves(int count, int step, int segments, QRV_Matrix x, QRV_Matrix y, QRV_Matrix z,
            std::vector<std::vector<Point>>& out)
{
    for (int i = 0; i < count; i++) {
        out.emplace_back();
        DrawBezierCurve(segments, x[0], y[0], out.back());
        for (int k = 0; k < step; k++) {
            StepRows(x);
            StepRows(y);
            StepRows(z);
        }
    }
}

// Cyclic within 0..3; the +4 keeps a step below zero positive: 0 with -1 gives (0 - 1 + 4) % 4 =
// 3.
void Wrap(int& v, int by) { v = (v + by + 4) % 4; }

}  // namespace

void Init(Surfer& s, int width, int height)
{
    s = Surfer{};
    s.width = width;
    s.height = height;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) {
            // A 4×4 grid 200 apart: x from -300 to 300 by row, z from -100 to -700 by column, y 0
            // except the four inner points raised to 100, giving a bump.
            s.geomx[r][c] = -300.0f + 200.0f * static_cast<float>(r);
            s.geomz[r][c] = -100.0f - 200.0f * static_cast<float>(c);
            s.geomy[r][c] = (r == 1 || r == 2) && (c == 1 || c == 2) ? 100.0f : 0.0f;
        }
    // Surfer{} left row[0] and column[0] zero, so this one element selects point (0, 0).
    s.next_selection_set_element = 1;  // (0, 0)
    s.delta = s.deltaS = s.deltaT = 1.0f / static_cast<float>(s.nSegments);

    HomeView(s.world_to_eye, 0);
    // The view starts 150 above the home height; eye_to_world must be refreshed after every change
    // to world_to_eye, as Motion and ReleaseButton do.
    s.world_to_eye[3][1] += 150;
    QRV_InvertMatrix(s.eye_to_world, s.world_to_eye);
    QRV_PerspectiveToMatrix(s.proj_matrix, static_cast<short>(kFov), static_cast<float>(width) / static_cast<float>(height),
                            kNear, kFar);
    QRV_Matrix mirror, shift, scale;
    QRV_MakeScaleMatrix(mirror, 1, -1, 1);
    const QRV_Vector one = {1, 1, 0};
    QRV_MakeTranslationMatrix(shift, one);
    QRV_MakeScaleMatrix(scale, static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, 1.0f);
    // Points are row vectors, so proj runs first, then mirror flips y, shift moves -1..1 to 0..2,
    // scale gives pixels: clip x -1 gives 0 and +1 gives width, clip y +1 gives 0, the top row.
    QRV_Mult44x44(s.eye_to_window, s.proj_matrix, mirror);
    QRV_Mult44x44(s.eye_to_window, s.eye_to_window, shift);
    QRV_Mult44x44(s.eye_to_window, s.eye_to_window, scale);
    // InitPatches projects through eye_to_window, so it must come after that matrix is built.
    InitPatches(s);
}

// Reads geom and the view, so its results go stale after either changes until it runs again.
void InitPatches(Surfer& s)
{
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) {
            QRV_Vector w;
            ToWindow(s, r, c, w);
            s.Gx[r][c] = w[0];
            s.Gy[r][c] = w[1];
            s.Gz[r][c] = w[2];
        }
    const std::pair<QRV_Matrix*, QRV_Matrix*> coefficients[] = {{&s.Ax, &s.Gx}, {&s.Ay, &s.Gy}, {&s.Az, &s.Gz}};
    for (auto [a, g] : coefficients) {
        QRV_Mult44x44(*a, bezierBasis, *g);
        QRV_Mult44x44(*a, *a, bezierBasis);
    }
    const float d = 1.0f / static_cast<float>(s.nSegments);
    const float d2 = d * d, d3 = d2 * d;
    // Rows of Eds: value at 0, then the first, second and third forward differences for step d in
    // the t³, t², t, 1 order; with d = 0.1 the first-difference row is 0.001, 0.01, 0.1, 0. DD =
    // Eds·A·Edsᵀ carries this along both parameters.
    QRV_InitializeMatrix(s.Eds, 0, 0, 0, 1, d3, d2, d, 0, 6 * d3, 2 * d2, 0, 0, 6 * d3, 0, 0, 0);
    QRV_TransposeMatrix(s.EdtT, s.Eds);
    const std::pair<QRV_Matrix*, QRV_Matrix*> differences[] = {{&s.DDx, &s.Ax}, {&s.DDy, &s.Ay}, {&s.DDz, &s.Az}};
    for (auto [dd, a] : differences) {
        QRV_Mult44x44(*dd, s.Eds, *a);
        QRV_Mult44x44(*dd, *dd, s.EdtT);
    }
}

void DrawBezierCurve(int n, const float x[4], const float y[4], std::vector<Point>& out)
{
    // Starts at the value and adds each difference once per step, giving n + 1 points of an exact
    // cubic up to float error; the points are truncated to short.
    float px = x[0], dx = x[1], d2x = x[2], d3x = x[3];
    float py = y[0], dy = y[1], d2y = y[2], d3y = y[3];
    out.push_back({static_cast<short>(px), static_cast<short>(py)});
    for (int i = 0; i < n; i++) {
        px += dx;
        dx += d2x;
        d2x += d3x;
        py += dy;
        dy += d2y;
        d2y += d3y;
        out.push_back({static_cast<short>(px), static_cast<short>(py)});
    }
}

void DrawBezierSurface(const Surfer& s, std::vector<std::vector<Point>>& curves)
{
    curves.clear();
    QRV_Matrix x, y, z;
    // Works on copies, since stepping changes the tables and DD must stay at the patch start for
    // the next drawing.
    QRV_CopyMatrix(x, s.DDx);
    QRV_CopyMatrix(y, s.DDy);
    QRV_CopyMatrix(z, s.DDz);
    Curves(s.nS, s.nSegments / (s.nS - 1), s.nSegments, x, y, z, curves);
    // Transposing swaps the two parameters, so the second pass gives the nT curves across the
    // first.
    QRV_TransposeMatrix(x, s.DDx);
    QRV_TransposeMatrix(y, s.DDy);
    QRV_TransposeMatrix(z, s.DDz);
    Curves(s.nT, s.nSegments / (s.nT - 1), s.nSegments, x, y, z, curves);
}

bool Selected(const Surfer& s, int r, int c)
{
    for (int i = 0; i < s.next_selection_set_element; i++)
        if (s.row[i] == r && s.column[i] == c)
            return true;
    return false;
}

// 24 segments: 3 along each of 4 rows and 3 along each of 4 columns; a segment is marked when
// either end is selected.
void DrawCtrlMesh(const Surfer& s, std::vector<MeshSegment>& out)
{
    out.clear();
    auto add = [&](int r1, int c1, int r2, int c2) {
        QRV_Vector a, b;
        ToWindow(s, r1, c1, a);
        ToWindow(s, r2, c2, b);
        out.push_back({static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(b[0]), static_cast<int>(b[1]),
                       Selected(s, r1, c1) || Selected(s, r2, c2)});
    };
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 3; c++)
            add(r, c, r, c + 1);
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 3; r++)
            add(r, c, r + 1, c);
}

void Pick(Surfer& s)
{
    // Window y grows downward, so the mouse y is flipped to compare with clip y mapped upward; d
    // below is a squared distance, so kPickLimit bounds the square.
    const float cx = static_cast<float>(s.mousex), cy = static_cast<float>(s.height - s.mousey);
    QRV_Matrix toClip;
    QRV_Mult44x44(toClip, s.world_to_eye, s.proj_matrix);
    float best = kPickLimit;
    int bestRow = -1, bestColumn = -1;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) {
            const QRV_Vector p = {s.geomx[r][c], s.geomy[r][c], s.geomz[r][c]};
            QRV_Vector q;
            QRV_MultFull14x44(q, p, toClip);
            const float x = (q[0] + 1) * 0.5f * static_cast<float>(s.width);
            const float y = (q[1] + 1) * 0.5f * static_cast<float>(s.height);
            const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d < best) {
                best = d;
                bestRow = r;
                bestColumn = c;
            }
        }
    // Without shift, a click replaces the selection and a miss clears it; with shift it adds,
    // unless the point is already in or the set is full.
    if (!s.shift_depressed)
        s.next_selection_set_element = 0;
    // A click far from every point picks nothing: the set keeps only real pairs.
    if (bestRow < 0 || Selected(s, bestRow, bestColumn) || s.next_selection_set_element >= kMaxSelection)
        return;
    s.row[s.next_selection_set_element] = bestRow;
    s.column[s.next_selection_set_element] = bestColumn;
    s.next_selection_set_element++;
}

void Motion(Surfer& s, float m[7])
{
    if (!s.TransAllowed)
        m[0] = m[1] = m[2] = 0;
    if (!s.RotAllowed)
        m[3] = m[4] = m[5] = 0;
    for (int i = 0; i < 6; i++)
        m[i] *= s.sensitivity;

    if (s.shift_depressed) {
        for (int i = 0; i < 6; i++)
            m[i] *= i < 3 ? 1000.0f : 5.0f;
        QRV_Object(s.world_to_eye, m, s.world_to_eye, kViewPivot, 0, s.state_wtoe.slot());
        // Clamps the view depth to at most kNearestView, so the eye never comes closer than -700.
        s.world_to_eye[3][2] = std::min(s.world_to_eye[3][2], kNearestView);
        QRV_InvertMatrix(s.eye_to_world, s.world_to_eye);
        return;
    }
    const int n = s.next_selection_set_element;
    if (n == 0)
        return;
    // The selected points turn about their centroid: (0,0,0) and (200,0,0) give (100,0,0), so they
    // sit at offsets -100 and +100 along x.
    float c[3] = {0, 0, 0};
    for (int i = 0; i < n; i++) {
        c[0] += s.geomx[s.row[i]][s.column[i]];
        c[1] += s.geomy[s.row[i]][s.column[i]];
        c[2] += s.geomz[s.row[i]][s.column[i]];
    }
    for (float& v : c)
        v /= static_cast<float>(n);

    m[2] = -m[2];
    m[3] = -m[3];
    m[4] = -m[4];
    const QRV_Vector te = {m[0], m[1], m[2]}, re = {m[3], m[4], m[5]};
    QRV_Vector t, r;
    // Only the upper 3×3 of eye_to_world is used, so the device motion turns into world axes
    // without the view's translation.
    QRV_Mult13x33(t, te, s.eye_to_world);
    QRV_Mult13x33(r, re, s.eye_to_world);
    if (s.world_space_dominant) {
        // With world_space_dominant set, the filter passes only the largest parts of t and r.
        QRV_HighValuePassFilter(t, 3);
        QRV_HighValuePassFilter(r, 3);
    }
    QRV_Matrix R;
    QRV_ArbitraryAxisToMatrix(R, r, 0.01f);
    QRV_SetTranslationPartOfMatrix(R, t);
    for (int i = 0; i < n; i++) {
        const int rr = s.row[i], cc = s.column[i];
        const QRV_Vector d = {s.geomx[rr][cc] - c[0], s.geomy[rr][cc] - c[1], s.geomz[rr][cc] - c[2]};
        QRV_Vector p;
        // Each offset is rotated by R and shifted by t, then added back to the centroid, so the
        // group turns in place and moves together.
        QRV_Mult14x44(p, d, R);
        s.geomx[rr][cc] = c[0] + p[0];
        s.geomy[rr][cc] = c[1] + p[1];
        s.geomz[rr][cc] = c[2] + p[2];
    }
}

Request PressButton(Surfer& s, int button)
{
    using namespace demowin;
    switch (button) {
    // Buttons 1 and 2 toggle translation or rotation, passing the pair in opposite order; 8 asks
    // main to beep and rezero the device.
    case 1: return ToggleMotionKind(s.TransAllowed, s.RotAllowed);
    case 2: return ToggleMotionKind(s.RotAllowed, s.TransAllowed);
    case 4: return ToggleSwitch(s.display_ctrl_mesh);
    case 5: return HalveSensitivity(s.sensitivity);
    case 6: return DoubleSensitivity(s.sensitivity);
    case 7: return ToggleSwitch(s.world_space_dominant);
    case 8: return kBeepRezero;
    default: return kNothing;
    }
}

Request ReleaseButton(Surfer& s, int button)
{
    if (button != 9)
        return demowin::kNothing;
    // Only the release of button 9 resets the view, to the home place without the 150 lift that
    // Init adds.
    HomeView(s.world_to_eye, 0);
    QRV_InvertMatrix(s.eye_to_world, s.world_to_eye);
    return demowin::kBeep;
}

bool PressKey(Surfer& s, KeySym key)
{
    const int n = s.next_selection_set_element;
    switch (key) {
    case XK_Right:
    case XK_Left:
        // Right and Left step every selected point's row, Up and Down its column, wrapping 3 to 0
        // and back; each shift press adds one to a count, so holding both shifts counts two.
        for (int i = 0; i < n; i++)
            Wrap(s.row[i], key == XK_Right ? 1 : -1);
        break;
    case XK_Up:
    case XK_Down:
        for (int i = 0; i < n; i++)
            Wrap(s.column[i], key == XK_Up ? 1 : -1);
        break;
    case XK_Shift_L:
    case XK_Shift_R: s.shift_depressed++; break;
    default: break;
    }
    return false;
}

bool ReleaseKey(Surfer& s, KeySym key)
{
    // Escape on release returns true and ends the program; a shift release takes one from the
    // count.
    if (key == XK_Escape)
        return true;
    if (key == XK_Shift_L || key == XK_Shift_R)
        s.shift_depressed--;
    return false;
}

}  // namespace surfer
