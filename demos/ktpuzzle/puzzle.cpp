// SPDX-License-Identifier: MIT
#include "puzzle.h"

#include <algorithm>
#include <cmath>

namespace puzzle {

// The translations ScatterEnd sets, one per piece.
const float kTargets[kPieces][3] = {{-20, -38, -174}, {-13.5f, -168, -61}, {-41, -10, 110}, {163, -66, -34},
                                    {151, 77, 1},     {-152, 31, 18},      {-35, 140, 54}};

namespace {

// The home cells of each piece, by centre.
struct PieceCells {
    // Three or four cells; rows past count are not used.
    int count;
    float c[4][3];
};
// Cell centres lie on -40, 0 or 40 in each axis, 27 cells in all over the seven pieces.
constexpr PieceCells kPieceCells[kPieces] = {
    {4, {{-40, 40, -40}, {0, 40, -40}, {0, 0, -40}, {40, 40, -40}}},
    {4, {{-40, 0, -40}, {-40, -40, -40}, {0, -40, -40}, {40, -40, -40}}},
    {3, {{0, -40, 0}, {0, 0, 40}, {0, -40, 40}}},
    {4, {{40, 0, -40}, {40, 0, 0}, {40, -40, 0}, {40, -40, 40}}},
    {4, {{40, 40, 0}, {0, 40, 40}, {40, 40, 40}, {40, 0, 40}}},
    {4, {{-40, 0, 0}, {-40, -40, 0}, {0, 0, 0}, {-40, -40, 40}}},
    {4, {{-40, 40, 0}, {0, 40, 0}, {-40, 40, 40}, {-40, 0, 40}}},
};

constexpr float kHalf = kCellEdge / 2;   // half a cell
constexpr float kCube = 1.5f * kCellEdge;  // half the cube's edge
constexpr float kSpinAngle = 0.17453f;
constexpr short kFov = 500;  // tenths of a degree
constexpr float kNear = 1.0f, kFar = 1000.0f, kAspect = 1.0f;
constexpr float kKeepFov = 50.0f;
constexpr int kShadeLimit0 = -1000, kShadeLimit1 = -500;  // signed areas for the brighter shades

// Maps a corner coordinate of the cube to 0..3: -kCube gives 0 and kCube gives 3, and lround
// absorbs rounding error in the float.
int GridIndex(float v) { return static_cast<int>(std::lround((v + kCube) / kCellEdge)); }
// Corners are numbered x + 4y + 16z, the same order in which Init lays out points.
int PointIndex(const float p[3]) { return GridIndex(p[0]) + 4 * GridIndex(p[1]) + 16 * GridIndex(p[2]); }

// The face of a box of half edge h about c on the side (axis, sign),
// counter-clockwise seen from outside.
Face BoxFace(const float c[3], float h, int axis, int sign, int object)
{
    // u and v are the other two axes in cyclic order, so walking kUV forward runs
    // counter-clockwise seen from the + side.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    static const int kUV[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    Face f{{}, object};
    for (int k = 0; k < 4; k++) {
        // On the - side the corners are walked backwards, so that face too runs counter-clockwise
        // seen from outside.
        const int from = sign > 0 ? k : 3 - k;
        float p[3];
        p[axis] = c[axis] + static_cast<float>(sign) * h;
        p[u] = c[u] + static_cast<float>(kUV[from][0]) * h;
        p[v] = c[v] + static_cast<float>(kUV[from][1]) * h;
        f.corner[k] = PointIndex(p);
    }
    return f;
}

bool PieceHasCell(int piece, const float c[3])
{
    const PieceCells& pc = kPieceCells[piece];
    for (int i = 0; i < pc.count; i++)
        if (pc.c[i][0] == c[0] && pc.c[i][1] == c[1] && pc.c[i][2] == c[2])
            return true;
    return false;
}

// From the rest cells, sets each piece's centre to the middle of its cells' bounding box, and
// rebuilds the draw list with each face's own bounding-box middle as its sort point.
void Centres(Puzzle& p)
{
    for (int o = 0; o < kPieces; o++) {
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (const Cell& c : p.cells)
            if (c.piece == o)
                for (int k = 0; k < 3; k++) {
                    lo[k] = std::min(lo[k], c.centre[k]);
                    hi[k] = std::max(hi[k], c.centre[k]);
                }
        // A piece with cells at x -40, 0 and 40 gets centre x 0; the cells' count does not weigh
        // in.
        for (int k = 0; k < 3; k++)
            p.objects[static_cast<size_t>(o)].centre[k] = (lo[k] + hi[k]) / 2;
    }
    for (int f = 0; f < kFaces; f++) {
        const Face& face = p.faces[static_cast<size_t>(f)];
        DrawItem& item = p.list[static_cast<size_t>(f)];
        // The list is refilled in face order, which undoes the previous Render's sort.
        item.face = f;
        item.object = face.object;
        item.key = 0;
        for (int k = 0; k < 3; k++) {
            float lo = 1e9f, hi = -1e9f;
            for (int corner : face.corner) {
                lo = std::min(lo, p.points[static_cast<size_t>(corner)][static_cast<size_t>(k)]);
                hi = std::max(hi, p.points[static_cast<size_t>(corner)][static_cast<size_t>(k)]);
            }
            item.centre[k] = (lo + hi) / 2;
        }
    }
}

// The cell centres of a piece under a placement.
int PlacedCells(const Puzzle& p, int piece, const QRV_Matrix m, float out[4][3])
{
    // out needs room for four rows, the most cells any piece has.
    int n = 0;
    for (const Cell& c : p.cells)
        if (c.piece == piece)
            QRV_Mult14x44(out[n++], c.centre, m);
    return n;
}

void ToPixel(const Puzzle& p, const float point[3], const QRV_Matrix toEye, int& x, int& y)
{
    QRV_Vector eye, win;
    QRV_MultFull14x44(eye, point, toEye);
    QRV_MultFull14x44(win, eye, p.view_mat);
    // The window coordinates are truncated toward zero.
    x = static_cast<int>(win[0]);
    y = static_cast<int>(win[1]);
}

}  // namespace

void ResetView(Puzzle& p)
{
    // A plain translation, which drops any turn the spin or the player gave the view.
    const QRV_Vector t = {0, 0, -500};
    QRV_MakeTranslationMatrix(p.world_to_eye, t);
}

void Init(Puzzle& p, int width, int height)
{
    // Cells are stored piece by piece, so each piece's cells sit together in p.cells.
    int n = 0;
    for (int piece = 0; piece < kPieces; piece++)
        for (int i = 0; i < kPieceCells[piece].count; i++) {
            Cell& c = p.cells[static_cast<size_t>(n++)];
            c.piece = piece;
            std::copy(kPieceCells[piece].c[i], kPieceCells[piece].c[i] + 3, c.centre);
            c.centre[3] = 1;
        }
    // Point i lies (i%4, i/4%4, i/16) cell edges from the corner at -kCube on every axis; i = 21
    // gives (1, 1, 1).
    for (int i = 0; i < kPoints; i++)
        p.points[static_cast<size_t>(i)] = {-kCube + kCellEdge * static_cast<float>(i % 4),
                                            -kCube + kCellEdge * static_cast<float>(i / 4 % 4),
                                            -kCube + kCellEdge * static_cast<float>(i / 16)};
    // Each piece's outer faces, cell by cell, then the frame's six.
    int f = 0;
    for (int piece = 0; piece < kPieces; piece++)
        for (int i = 0; i < kPieceCells[piece].count; i++)
            for (int axis = 0; axis < 3; axis++)
                for (int sign : {-1, 1}) {
                    float next[3];
                    std::copy(kPieceCells[piece].c[i], kPieceCells[piece].c[i] + 3, next);
                    next[axis] += static_cast<float>(sign) * kCellEdge;
                    // A side shared with another cell of the same piece is inside the piece and
                    // gets no face; sides against other pieces stay, since pieces move apart.
                    if (!PieceHasCell(piece, next))
                        p.faces[static_cast<size_t>(f++)] = BoxFace(kPieceCells[piece].c[i], kHalf, axis, sign, piece);
                }
    const float origin[3] = {0, 0, 0};
    // The frame is one box of half edge kCube, the outline of the whole cube.
    for (int axis = 0; axis < 3; axis++)
        for (int sign : {-1, 1})
            p.faces[static_cast<size_t>(f++)] = BoxFace(origin, kCube, axis, sign, kFrame);

    // objects runs one past the pieces, so it also holds an entry for the frame.
    for (int o = 0; o <= kPieces; o++)
        p.objects[static_cast<size_t>(o)] = {0, {0, 0, 0}, o};
    p.width = width;
    p.height = height;
    QRV_PerspectiveToMatrix(p.Qrv_Persp, kFov, kAspect, kNear, kFar);
    QRV_Matrix mirror, screen;
    // y is flipped before the screen map, because window rows grow downward.
    QRV_MakeScaleMatrix(mirror, 1, -1, 1);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Maps -1..1 onto the window: x' = x*w/2 + w/2, so with width 800, x = -1 gives 0 and x = 1
    // gives 800.
    QRV_InitializeMatrix(screen, w / 2, 0, 0, 0, 0, h / 2, 0, 0, 0, 0, w / 2, 0, w / 2, h / 2, 0, 1);
    // In the row-vector order these matrices use, a point takes the perspective first, then the
    // flip, then the screen map.
    QRV_Mult44x44(p.view_mat, p.Qrv_Persp, mirror);
    QRV_Mult44x44(p.view_mat, p.view_mat, screen);
    ResetView(p);
    Reset(p);
}

void Reset(Puzzle& p)
{
    for (int i = 0; i < kPieces; i++) {
        // Identity placements put every piece in its home cells, the solved cube.
        QRV_MakeIdentityMatrix(p.obj_to_world[i]);
        QRV_MakeIdentityMatrix(p.lastMatrix[i]);
        p.objects[static_cast<size_t>(i)].selected = 0;
    }
    p.Winner = p.done = 0;
    // Centres reads only the rest cells, so it gives the same centres every game.
    Centres(p);
}

void ScatterStep(Puzzle& p, double dt)
{
    // Each step adds 2*dt times the piece's offset from its rest centre to its target; dt 0.01
    // with an offset of 100 moves it 2 units.
    for (int i = 0; i < kPieces; i++)
        for (int k = 0; k < 3; k++)
            p.obj_to_world[i][3][k] +=
                static_cast<float>((kTargets[i][k] - p.objects[static_cast<size_t>(i)].centre[k]) * 2 * dt);
}

void ScatterEnd(Puzzle& p)
{
    for (int i = 0; i < kPieces; i++) {
        // The translation is set to kTargets outright, whatever the steps reached, and lastMatrix
        // follows so the first blocked move has a placement to fall back on.
        QRV_SetTranslationPartOfMatrix(p.obj_to_world[i], kTargets[i]);
        QRV_CopyMatrix(p.lastMatrix[i], p.obj_to_world[i]);
    }
}

void SpinBegin(Puzzle& p)
{
    ResetView(p);
    // Deselecting keeps any piece from being drawn in the selected colour during the spin.
    for (int i = 0; i < kPieces; i++)
        p.objects[static_cast<size_t>(i)].selected = 0;
}

void SpinStep(Puzzle& p)
{
    QRV_Matrix r;
    QRV_MakeXRotationMatrix(r, kSpinAngle);
    // Each turn is put in front of the view, so it acts on world coordinates before the eye's own
    // transform.
    QRV_Mult44x44(p.world_to_eye, r, p.world_to_eye);
    QRV_MakeYRotationMatrix(r, kSpinAngle);
    QRV_Mult44x44(p.world_to_eye, r, p.world_to_eye);
    QRV_MakeZRotationMatrix(r, kSpinAngle);
    QRV_Mult44x44(p.world_to_eye, r, p.world_to_eye);
}

void ShowHome(Puzzle& p, int piece)
{
    // lastMatrix follows, so a later blocked move falls back to home and not to the old place.
    QRV_MakeIdentityMatrix(p.obj_to_world[piece]);
    QRV_MakeIdentityMatrix(p.lastMatrix[piece]);
}

void Render(Puzzle& p)
{
    for (int i = 0; i < kPieces; i++)
        QRV_Mult44x44(p.obj_to_eye[i], p.obj_to_world[i], p.world_to_eye);
    // The frame has no placement of its own and takes the view directly.
    QRV_CopyMatrix(p.obj_to_eye[kFrame], p.world_to_eye);
    for (DrawItem& item : p.list) {
        QRV_Vector eye;
        QRV_MultFull14x44(eye, item.centre, p.obj_to_eye[item.object]);
        // The eye-space z of each face's centre is the key; the ascending sort draws smaller z
        // first, and later faces cover earlier ones.
        item.key = eye[2];
    }
    // stable_sort keeps faces with equal keys in their previous order.
    std::stable_sort(p.list.begin(), p.list.end(), [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });

    p.drawn.clear();
    for (const DrawItem& item : p.list) {
        Polygon q{{}, {}, item.object, kOutline};
        const Face& face = p.faces[static_cast<size_t>(item.face)];
        for (int k = 0; k < 4; k++)
            ToPixel(p, p.points[static_cast<size_t>(face.corner[k])].data(), p.obj_to_eye[item.object], q.x[k], q.y[k]);
        if (item.object != kFrame) {
            // A cross product about corner 3 of the edges to corners 0 and 2: its sign gives the
            // face's winding on screen and its size how large the face appears; zero or more means
            // edge-on or turned away.
            const long a = static_cast<long>(q.x[0] - q.x[3]) * (q.y[2] - q.y[3]) -
                           static_cast<long>(q.x[2] - q.x[3]) * (q.y[0] - q.y[3]);
            if (a >= 0)
                continue;  // turned away
            // A more negative area gets the brighter shade: -1200 gives kShade0, -700 kShade1 and
            // -100 kShade2.
            if (p.objects[static_cast<size_t>(item.object)].selected)
                q.fill = kSelected;
            else
                q.fill = a <= kShadeLimit0 ? kShade0 : a <= kShadeLimit1 ? kShade1 : kShade2;
        }
        // drawn is in painting order, so Pick searches it from the back to find the front-most
        // face.
        p.drawn.push_back(q);
    }
}

int Selected(const Puzzle& p)
{
    for (int i = 0; i < kPieces; i++)
        if (p.objects[static_cast<size_t>(i)].selected)
            return i;
    return -1;
}

bool Inside(const Polygon& q, int x, int y)
{
    // Crossings of a ray to the right; each edge holds its lower end and
    // not its upper, so a ray through a corner counts it once.
    bool inside = false;
    for (int k = 0; k < 4; k++) {
        const int n = (k + 1) % 4;
        // Edges that do not cross row y are skipped; horizontal ones always are, so the division
        // below never divides by zero.
        if ((q.y[k] > y) == (q.y[n] > y))
            continue;
        // The x where the edge meets row y: from (0,0) to (10,10) at y 4 it is 4, so a point with
        // x 2 toggles.
        const double cross = q.x[k] + static_cast<double>(y - q.y[k]) * (q.x[n] - q.x[k]) / (q.y[n] - q.y[k]);
        if (x < cross)
            inside = !inside;
    }
    return inside;
}

void Pick(Puzzle& p, int x, int y)
{
    int chosen = -1;
    // Frame outlines are never picked, so a click that hits no piece deselects everything.
    for (auto q = p.drawn.rbegin(); q != p.drawn.rend(); ++q)
        if (q->object != kFrame && Inside(*q, x, y)) {
            chosen = q->object;
            break;
        }
    for (int i = 0; i < kPieces; i++) {
        int& s = p.objects[static_cast<size_t>(i)].selected;
        // Clicking the selected piece again deselects it; any other click selects only the piece
        // hit, or none.
        s = i == chosen ? !s : 0;
    }
}

// A cell counts as in when, on every axis, one of its two transformed opposite corners lies within
// ±kCube; one such cell is enough.
bool InsideCube(const Puzzle& p, int piece, const QRV_Matrix m)
{
    for (const Cell& c : p.cells) {
        if (c.piece != piece)
            continue;
        const QRV_Vector lo = {c.centre[0] - kHalf, c.centre[1] - kHalf, c.centre[2] - kHalf};
        const QRV_Vector hi = {c.centre[0] + kHalf, c.centre[1] + kHalf, c.centre[2] + kHalf};
        QRV_Vector a, b;
        QRV_Mult14x44(a, lo, m);
        QRV_Mult14x44(b, hi, m);
        bool in = true;
        for (int k = 0; k < 3; k++)
            in = in && ((a[k] >= -kCube && a[k] <= kCube) || (b[k] >= -kCube && b[k] <= kCube));
        if (in)
            return true;
    }
    return false;
}

bool Overlaps(const Puzzle& p, int piece, const QRV_Matrix m)
{
    float mine[4][3];
    const int n = PlacedCells(p, piece, m, mine);
    for (int other = 0; other < kPieces; other++) {
        // Selected pieces are not obstacles; Pick leaves at most one selected.
        if (other == piece || p.objects[static_cast<size_t>(other)].selected)
            continue;
        float theirs[4][3];
        const int k = PlacedCells(p, other, p.obj_to_world[other], theirs);
        // Only identical cell centres clash, compared exactly as floats.
        for (int i = 0; i < n; i++)
            for (int j = 0; j < k; j++)
                if (mine[i][0] == theirs[j][0] && mine[i][1] == theirs[j][1] && mine[i][2] == theirs[j][2])
                    return true;
    }
    return false;
}

// Every placed cell must land on some home cell, not necessarily one of its own piece, so any
// arrangement that fills the cube counts as solved.
bool Solved(const Puzzle& p)
{
    for (const Cell& c : p.cells) {
        QRV_Vector at;
        QRV_Mult14x44(at, c.centre, p.obj_to_world[c.piece]);
        const bool home = std::any_of(p.cells.begin(), p.cells.end(), [&](const Cell& h) {
            return h.centre[0] == at[0] && h.centre[1] == at[1] && h.centre[2] == at[2];
        });
        if (!home)
            return false;
    }
    return true;
}

void Motion(Puzzle& p, float m[7])
{
    // m[0..2] are translation and m[3..5] rotation; m[6] is not touched here.
    if (!p.Qrv_TransAllowed)
        m[0] = m[1] = m[2] = 0;
    if (!p.Qrv_RotAllowed)
        m[3] = m[4] = m[5] = 0;
    if (p.Qrv_SingleAxisFilter)
        QRV_HighValuePassFilter(m, 6);
    // With sensitivity 1, an input of 0.01 becomes 100 for translation and 9 for rotation.
    for (int i = 0; i < 6; i++)
        m[i] *= p.Qrv_Sensitivity * (i < 3 ? 10000.0f : 900.0f);
    // Taken after the zeroing, filtering and scaling, so a disabled kind of motion does not count
    // as moving.
    const bool moving = std::any_of(m, m + 6, [](float v) { return v != 0.0f; });

    const int piece = Selected(p);
    // With no piece selected, or a shift key held, the input turns the whole view instead of a
    // piece.
    if (piece < 0 || p.ShiftKey) {
        // The whole cube turns about the data centre.
        m[0] = m[1] = m[2] = 0;
        const QRV_Vector centre = {0, 0, 0};
        QRV_Object(p.world_to_eye, m, p.world_to_eye, centre, 0, p.viewState.slot());
        return;
    }

    QRV_Matrix e, back;
    // The piece is moved in eye space through its full object-to-eye transform; multiplying by the
    // inverted view then gives back the new object-to-world.
    QRV_Mult44x44(e, p.obj_to_world[piece], p.world_to_eye);
    QRV_Object(e, m, e, p.objects[static_cast<size_t>(piece)].centre, 0, p.pieceState[static_cast<size_t>(piece)].slot());
    if (p.Qrv_KeepInClip)
        QRV_KeepInClipVolume(e[3], kKeepFov, kAspect, kNear, kFar);
    QRV_InvertMatrix(back, p.world_to_eye);
    QRV_Mult44x44(p.obj_to_world[piece], e, back);
    if (!InsideCube(p, piece, p.obj_to_world[piece]))
        return;  // outside the cube a piece moves freely

    // Snap to quarter turns and whole cells.
    QRV_Matrix unsnapped, snapped;
    QRV_CopyMatrix(unsnapped, p.obj_to_world[piece]);
    QRV_CopyMatrix(snapped, unsnapped);
    // The translation is scaled to cell units so the grid snap rounds it to whole cells, then
    // scaled back.
    for (int k = 0; k < 3; k++)
        snapped[3][k] /= kCellEdge;
    QRV_GridSnapMatrix(snapped, snapped);
    for (int k = 0; k < 3; k++)
        snapped[3][k] *= kCellEdge;

    // A snapped place that would share a cell with an unselected piece rejects the whole move and
    // restores the last accepted placement.
    if (Overlaps(p, piece, snapped)) {
        QRV_CopyMatrix(p.obj_to_world[piece], p.lastMatrix[piece]);
        return;
    }
    // While input arrives the piece follows it unsnapped; the snap is applied only once every
    // input value is zero.
    if (moving) {
        QRV_CopyMatrix(p.lastMatrix[piece], unsnapped);
        QRV_CopyMatrix(p.obj_to_world[piece], unsnapped);
    } else {
        // The ball let go: the piece settles in its snapped place.
        QRV_CopyMatrix(p.lastMatrix[piece], snapped);
        QRV_CopyMatrix(p.obj_to_world[piece], snapped);
    }
}

Request PressButton(Puzzle& p, int button)
{
    using namespace demowin;
    switch (button) {
    // Buttons 1 and 2 each toggle one kind of motion, handing the other kind's setting along too.
    case 1: return ToggleMotionKind(p.Qrv_TransAllowed, p.Qrv_RotAllowed);
    case 2: return ToggleMotionKind(p.Qrv_RotAllowed, p.Qrv_TransAllowed);
    case 3: return ToggleSwitch(p.Qrv_SingleAxisFilter);
    case 4: return ToggleSwitch(p.Qrv_KeepInClip);
    case 5: return HalveSensitivity(p.Qrv_Sensitivity);
    case 6: return DoubleSensitivity(p.Qrv_Sensitivity);
    // Button 8 only asks Ask in main to beep and rezero the device.
    case 8: return kBeepRezero;
    default: return kNothing;
    }
}

Request ReleaseButton(Puzzle& p, int button)
{
    // Only button 9 acts on release: it ends the current game with a beep.
    if (button != 9)
        return demowin::kNothing;
    p.done = 1;
    return demowin::kBeep;
}

}  // namespace puzzle
