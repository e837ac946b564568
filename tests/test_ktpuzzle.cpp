// SPDX-License-Identifier: MIT
// The cube puzzle without a display: pieces and faces, the picture's
// faces and shades, picking, moves with snapping and overlap, the solved
// test and the settings.
#include <gtest/gtest.h>

#include <algorithm>

#include "puzzle.h"

using namespace puzzle;

namespace {

constexpr int kSide = 614;  // the window on a 1024x768 screen
constexpr float kPeriod = 16;
// A device value that moves a piece by `units` in one 16 ms motion.
constexpr float Units(float units) { return units / (10000 * kPeriod * 1e-6f); }

struct Cube : ::testing::Test {
    Puzzle p;
    void SetUp() override { Init(p, kSide, kSide); }
    void Move(float tx, float ty, float tz, float rx = 0, float ry = 0, float rz = 0)
    {
        float m[7] = {tx, ty, tz, rx, ry, rz, kPeriod};
        Motion(p, m);
    }
    void Rest() { Move(0, 0, 0); }
    void Select(int piece) { p.objects[static_cast<size_t>(piece)].selected = 1; }
    std::array<float, 3> At(int piece)
    {
        return {p.obj_to_world[piece][3][0], p.obj_to_world[piece][3][1], p.obj_to_world[piece][3][2]};
    }
    // The middle of the face drawn on top of a piece, in window pixels.
    bool FaceOf(int piece, int& x, int& y)
    {
        Render(p);
        for (auto q = p.drawn.rbegin(); q != p.drawn.rend(); ++q)
            if (q->object == piece) {
                x = (q->x[0] + q->x[1] + q->x[2] + q->x[3]) / 4;
                y = (q->y[0] + q->y[1] + q->y[2] + q->y[3]) / 4;
                return true;
            }
        return false;
    }
};

// The cells fill the cube once; each piece shows its outer faces (18, 18,
// 14, 18, 18, 18, 18) and the frame its six.
TEST_F(Cube, PiecesAndFaces)
{
    std::vector<std::array<float, 3>> centres;
    for (const Cell& c : p.cells)
        centres.push_back({c.centre[0], c.centre[1], c.centre[2]});
    std::sort(centres.begin(), centres.end());
    EXPECT_EQ(std::unique(centres.begin(), centres.end()), centres.end());
    const int expected[8] = {18, 18, 14, 18, 18, 18, 18, 6};
    int first = 0;
    for (int o = 0; o <= kFrame; o++) {
        const int n = static_cast<int>(std::count_if(p.faces.begin(), p.faces.end(), [&](const Face& f) { return f.object == o; }));
        EXPECT_EQ(n, expected[o]) << "object " << o;
        EXPECT_EQ(p.faces[static_cast<size_t>(first)].object, o) << "faces in object order";
        first += n;
    }
    EXPECT_EQ(first, kFaces);
    EXPECT_FLOAT_EQ(p.objects[0].centre[1], 20) << "the middle of piece 0's cells";
    EXPECT_FLOAT_EQ(p.objects[2].centre[2], 20);
}

// From the front only the faces turned to the viewer are filled, in the
// shade their projected size earns; the frame's six are always outlined.
TEST_F(Cube, PictureFacesTheViewer)
{
    Render(p);
    int frame = 0, pieces = 0;
    for (const Polygon& q : p.drawn) {
        if (q.object == kFrame) {
            frame++;
            EXPECT_EQ(q.fill, kOutline);
            continue;
        }
        pieces++;
        const long a = static_cast<long>(q.x[0] - q.x[3]) * (q.y[2] - q.y[3]) -
                       static_cast<long>(q.x[2] - q.x[3]) * (q.y[0] - q.y[3]);
        EXPECT_LT(a, 0);
        EXPECT_EQ(q.fill, a <= -1000 ? kShade0 : a <= -500 ? kShade1 : kShade2);
    }
    EXPECT_EQ(frame, 6);
    EXPECT_GE(pieces, 9);
    // Back to front: the front's nine faces and the frame's front come last.
    for (size_t i = kFaces - 10; i < kFaces; i++)
        EXPECT_FLOAT_EQ(p.list[i].key, 60 - 500) << i;
    EXPECT_LT(p.list[kFaces - 11].key, 60 - 500);
}

TEST(PickingRay, PointInQuad)
{
    const Polygon square{{100, 200, 200, 100}, {100, 100, 200, 200}, 0, kShade0};
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{150, 150, true}, {50, 150, false}, {250, 250, false}, {199, 101, true},
                 {150, 250, false}, {50, 100, false}, {150, 100, true}};  // rays along an edge and through corners
    for (const Case& c : cases)
        EXPECT_EQ(Inside(square, c.x, c.y), c.inside) << c.x << "," << c.y;
}

// A click toggles the piece on top at that place; another piece or nothing
// clears the rest.
TEST_F(Cube, Picking)
{
    Render(p);
    Pick(p, kSide / 2, kSide / 2);  // the front's middle cell (0, 0, 40) is piece 2's
    EXPECT_EQ(Selected(p), 2);
    Render(p);
    EXPECT_EQ(std::count_if(p.drawn.begin(), p.drawn.end(), [](const Polygon& q) { return q.fill == kSelected; }),
              std::count_if(p.drawn.begin(), p.drawn.end(), [](const Polygon& q) { return q.object == 2; }));
    Pick(p, kSide / 2, kSide / 2);
    EXPECT_EQ(Selected(p), -1) << "a second click deselects";
    Pick(p, kSide / 2, kSide / 2);
    Pick(p, 5, 5);
    EXPECT_EQ(Selected(p), -1) << "a pick of nothing deselects all";
}

// Outside the cube a piece moves freely and never snaps; inside, the ball
// let go settles it on the grid.
TEST_F(Cube, SnapsOnlyInsideTheCube)
{
    ScatterEnd(p);
    Select(0);  // at (-20, -38, -174)
    Move(0, 0, -Units(50));
    Rest();
    EXPECT_NEAR(At(0)[2], -124, 0.01);
    EXPECT_NEAR(At(0)[0], -20, 0.01) << "not snapped outside";

    Move(0, 0, -Units(124));  // its cells reach into the cube
    EXPECT_NEAR(At(0)[0], -20, 0.01) << "moving: unsnapped";
    Rest();
    EXPECT_EQ(At(0), (std::array<float, 3>{-40, -40, 0}));
}

// A piece that would snap onto another returns to its last accepted placement.
TEST_F(Cube, OverlapReturnsToLastPlacement)
{
    Select(2);  // home, next to piece 3 at x 40
    Move(Units(14), 0, 0);
    EXPECT_NEAR(At(2)[0], 14, 0.01) << "still snaps home: accepted";
    Move(Units(14), 0, 0);
    EXPECT_NEAR(At(2)[0], 14, 0.01) << "28 snaps onto piece 3: back";
    Rest();
    EXPECT_EQ(At(2), (std::array<float, 3>{0, 0, 0}));

    // A selected piece is not in the way of itself or of another's moves.
    EXPECT_FALSE(Overlaps(p, 2, p.obj_to_world[2]));
}

TEST_F(Cube, Solved)
{
    EXPECT_TRUE(Solved(p));
    ScatterEnd(p);
    EXPECT_FALSE(Solved(p));
    for (int i = 0; i < kPieces; i++)
        ShowHome(p, i);
    EXPECT_TRUE(Solved(p));
    p.obj_to_world[4][3][0] = 40;
    EXPECT_FALSE(Solved(p)) << "one piece a cell off";
    p.obj_to_world[4][3][0] = 0.001f;
    EXPECT_FALSE(Solved(p)) << "home means exactly home";
}

// Without a selection, or with Shift held, the device turns the whole cube.
TEST_F(Cube, DeviceTurnsTheCube)
{
    Move(Units(30), 0, 0, 0, 800, 0);
    EXPECT_NE(p.world_to_eye[0][0], 1.0f);
    EXPECT_EQ(p.world_to_eye[3][0], 0) << "translations do not move the view";
    EXPECT_EQ(At(0), (std::array<float, 3>{0, 0, 0}));

    ResetView(p);
    Select(5);
    p.ShiftKey = 1;
    Move(0, 0, 0, 0, 800, 0);
    EXPECT_NE(p.world_to_eye[0][0], 1.0f);
    EXPECT_EQ(At(5), (std::array<float, 3>{0, 0, 0}));
}

TEST_F(Cube, SettingsAndButtons)
{
    for (int i = 0; i < 10; i++)
        PressButton(p, 5);
    EXPECT_EQ(p.Qrv_Sensitivity, 0.0625f);
    EXPECT_EQ(PressButton(p, 6), demowin::kBeep);
    EXPECT_EQ(PressButton(p, 4), demowin::kNothing);
    EXPECT_EQ(p.Qrv_KeepInClip, 0);
    EXPECT_EQ(PressButton(p, 3), demowin::kBeep);

    // With the filter on only the dominant value moves, at the sensitivity of 1/8.
    Select(3);
    ScatterEnd(p);
    Move(Units(10), Units(20), 0);
    EXPECT_FLOAT_EQ(At(3)[0], 163);
    EXPECT_NEAR(At(3)[1], -66 + 20 * 0.125, 1e-3);
    EXPECT_EQ(ReleaseButton(p, 9), demowin::kBeep);
    EXPECT_EQ(p.done, 1);
}

TEST_F(Cube, ScatterAndSpin)
{
    ScatterStep(p, 0.25);
    EXPECT_NEAR(At(3)[0], (163 - 40) * 0.5, 0.01);
    ScatterEnd(p);
    EXPECT_EQ(At(6), (std::array<float, 3>{-35, 140, 54}));
    Select(1);
    SpinBegin(p);
    EXPECT_EQ(Selected(p), -1);
    SpinStep(p);
    EXPECT_EQ(p.world_to_eye[3][2], -500) << "turned about the eye's own origin row";
    EXPECT_NE(p.world_to_eye[0][1], 0);
}

}  // namespace
