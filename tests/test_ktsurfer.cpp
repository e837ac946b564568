// SPDX-License-Identifier: MIT
// The Bezier surface editor without a display: the patch by forward
// differencing against direct evaluation, picking, the selection keys and
// the device's moves of points and view.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <cmath>

#include "surface.h"

using namespace surfer;

namespace {

constexpr int kW = 824, kH = 568;  // the window on a 1024x768 screen

struct Surf : ::testing::Test {
    Surfer s;
    void SetUp() override { Init(s, kW, kH); }
    void Move(float tx, float ty, float tz, float rx, float ry, float rz)
    {
        float m[7] = {tx, ty, tz, rx, ry, rz, 16};
        Motion(s, m);
    }
    // Where a control point appears, in the picking's coordinates (y up).
    void Screen(int r, int c, float& x, float& y)
    {
        QRV_Matrix toClip;
        QRV_Mult44x44(toClip, s.world_to_eye, s.proj_matrix);
        const QRV_Vector p = {s.geomx[r][c], s.geomy[r][c], s.geomz[r][c]};
        QRV_Vector q;
        QRV_MultFull14x44(q, p, toClip);
        x = (q[0] + 1) * 0.5f * kW;
        y = (q[1] + 1) * 0.5f * kH;
    }
    void Click(int r, int c)
    {
        float x, y;
        Screen(r, c, x, y);
        s.mousex = static_cast<int>(std::lround(x));
        s.mousey = kH - static_cast<int>(std::lround(y));
        Pick(s);
    }
    std::vector<std::pair<int, int>> Selection()
    {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < s.next_selection_set_element; i++)
            out.emplace_back(s.row[i], s.column[i]);
        return out;
    }
};

// The Bernstein form of the patch over the projected control points.
double Direct(const QRV_Matrix g, double u, double v)
{
    const double bu[4] = {(1 - u) * (1 - u) * (1 - u), 3 * u * (1 - u) * (1 - u), 3 * u * u * (1 - u), u * u * u};
    const double bv[4] = {(1 - v) * (1 - v) * (1 - v), 3 * v * (1 - v) * (1 - v), 3 * v * v * (1 - v), v * v * v};
    double sum = 0;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            sum += bu[r] * bv[c] * g[r][c];
    return sum;
}

// Each of the 5 + 5 curves of 64 segments lies on the patch: curve i of
// the first family at row parameter i/4, of the second at column parameter i/4.
TEST_F(Surf, ForwardDifferencesFollowThePatch)
{
    Move(0, 0, 0, 300, 200, 0);  // the corner (0, 0) turned about itself: nothing moves
    s.row[1] = 2, s.column[1] = 1, s.next_selection_set_element = 2;
    Move(40, -70, 20, 0, 0, 0);  // a bumpier patch
    InitPatches(s);
    std::vector<std::vector<Point>> curves;
    DrawBezierSurface(s, curves);
    ASSERT_EQ(curves.size(), 10u);
    for (int i = 0; i < 10; i++) {
        ASSERT_EQ(curves[static_cast<size_t>(i)].size(), 65u);
        for (int j = 0; j <= 64; j++) {
            const double fixed = (i % 5) / 4.0, along = j / 64.0;
            const double u = i < 5 ? fixed : along, v = i < 5 ? along : fixed;
            const Point p = curves[static_cast<size_t>(i)][static_cast<size_t>(j)];
            EXPECT_NEAR(p.x, Direct(s.Gx, u, v), 1.01) << i << " " << j;
            EXPECT_NEAR(p.y, Direct(s.Gy, u, v), 1.01) << i << " " << j;
        }
    }
    // The control points are projected first: corner (0, 0) where the
    // perspective puts it, y down.
    QRV_Vector eye;
    const QRV_Vector p = {s.geomx[0][0], s.geomy[0][0], s.geomz[0][0]};
    QRV_Mult14x44(eye, p, s.world_to_eye);
    const double f = 1 / std::tan(30 * 3.14159265358979 / 180);
    EXPECT_NEAR(s.Gx[0][0], (f * kH / kW * eye[0] / -eye[2] + 1) * kW / 2, 0.01);
    EXPECT_NEAR(s.Gy[0][0], (1 - f * eye[1] / -eye[2]) * kH / 2, 0.01);
}

TEST(BezierCurve, DifferencesOfACubic)
{
    // x = t^3 over 4 segments: start 0, differences d^3, 6 d^3, 6 d^3.
    const float d = 0.25f, x[4] = {0, d * d * d * 64, 6 * d * d * d * 64, 6 * d * d * d * 64}, y[4] = {5, 1, 0, 0};
    std::vector<Point> out;
    DrawBezierCurve(4, x, y, out);
    ASSERT_EQ(out.size(), 5u);
    for (int i = 0; i <= 4; i++) {
        EXPECT_EQ(out[static_cast<size_t>(i)].x, i * i * i);
        EXPECT_EQ(out[static_cast<size_t>(i)].y, 5 + i);
    }
}

TEST_F(Surf, PickingBuildsTheSelection)
{
    EXPECT_EQ(Selection(), (std::vector<std::pair<int, int>>{{0, 0}}));
    Click(2, 3);
    EXPECT_EQ(Selection(), (std::vector<std::pair<int, int>>{{2, 3}}));
    s.shift_depressed = 1;
    Click(1, 1);
    Click(2, 3);  // already there
    EXPECT_EQ(Selection(), (std::vector<std::pair<int, int>>{{2, 3}, {1, 1}}));
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            Click(r, c);
    EXPECT_EQ(s.next_selection_set_element, 16);

    // Far from every point: nothing is added, and without Shift the set empties.
    s.mousex = -5000;
    Pick(s);
    EXPECT_EQ(s.next_selection_set_element, 16);
    s.shift_depressed = 0;
    Pick(s);
    EXPECT_TRUE(Selection().empty());
}

TEST_F(Surf, ArrowKeysWrap)
{
    for (int i = 0; i < 3; i++)
        PressKey(s, XK_Right);
    EXPECT_EQ(Selection(), (std::vector<std::pair<int, int>>{{3, 0}}));
    PressKey(s, XK_Right);
    EXPECT_EQ(Selection(), (std::vector<std::pair<int, int>>{{0, 0}}));

    s.row[1] = 2, s.column[1] = 3, s.next_selection_set_element = 2;
    PressKey(s, XK_Up);
    PressKey(s, XK_Left);
    EXPECT_EQ(Selection(), (std::vector<std::pair<int, int>>{{3, 1}, {1, 0}}));
    PressKey(s, XK_Down);
    EXPECT_EQ(Selection(), (std::vector<std::pair<int, int>>{{3, 0}, {1, 3}}));
    EXPECT_FALSE(ReleaseKey(s, XK_Up));
    EXPECT_TRUE(ReleaseKey(s, XK_Escape));
}

// The device moves the selected points in world directions and turns them
// about their centroid.
TEST_F(Surf, MotionMovesTheSelection)
{
    Move(25, -10, 30, 0, 0, 0);  // dominant in world space: only z, negated
    EXPECT_FLOAT_EQ(s.geomx[0][0], -300);
    EXPECT_FLOAT_EQ(s.geomz[0][0], -130);
    s.world_space_dominant = 0;
    Move(25, -10, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(s.geomx[0][0], -275);
    EXPECT_FLOAT_EQ(s.geomy[0][0], -10);

    // Two points turned a quarter turn about the view's y axis keep their
    // centroid and their distance.
    Init(s, kW, kH);
    s.row[1] = 3, s.column[1] = 0, s.next_selection_set_element = 2;  // x -300 and 300 at z -100
    s.world_space_dominant = 0;
    Move(0, 0, 0, 0, -157.0796f, 0);
    EXPECT_NEAR(s.geomx[0][0], 0, 0.01);
    EXPECT_NEAR(s.geomx[3][0], 0, 0.01);
    EXPECT_NEAR(std::fabs(s.geomz[0][0] - s.geomz[3][0]), 600, 0.01);
    EXPECT_NEAR(s.geomz[0][0] + s.geomz[3][0], -200, 0.01);
    EXPECT_FLOAT_EQ(s.geomx[1][0], -100) << "unselected points stay";

    // Switched off and scaled.
    Init(s, kW, kH);
    s.world_space_dominant = 0;
    PressButton(s, 1);
    Move(25, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(s.geomx[0][0], -300);
    PressButton(s, 1);
    PressButton(s, 5);
    Move(20, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(s.geomx[0][0], -290);
    s.next_selection_set_element = 0;
    Move(20, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(s.geomx[0][0], -290);
}

// With Shift the device moves the view, never nearer than z -700; releasing
// button 9 puts it at (0, 0, -700).
TEST_F(Surf, ShiftMovesTheView)
{
    EXPECT_EQ(s.world_to_eye[3][1], 150);
    PressKey(s, XK_Shift_R);
    Move(0, 0, -500, 0, 0, 0);  // towards the patch
    EXPECT_EQ(s.world_to_eye[3][2], -700);
    Move(0, 0, 500, 0, 0, 0);
    EXPECT_LT(s.world_to_eye[3][2], -700);
    EXPECT_FLOAT_EQ(s.geomz[0][0], -100) << "the points stay";
    ReleaseKey(s, XK_Shift_R);
    EXPECT_EQ(s.shift_depressed, 0);

    EXPECT_EQ(PressButton(s, 9), demowin::kNothing);
    EXPECT_EQ(PressButton(s, 3), demowin::kNothing);
    EXPECT_EQ(ReleaseButton(s, 9), demowin::kBeep);
    EXPECT_EQ(s.world_to_eye[3][1], 0);
    EXPECT_EQ(s.world_to_eye[3][2], -700);
    EXPECT_EQ(s.eye_to_world[3][2], 700);
}

TEST_F(Surf, ControlMesh)
{
    std::vector<MeshSegment> mesh;
    DrawCtrlMesh(s, mesh);
    ASSERT_EQ(mesh.size(), 24u);
    int selected = 0;
    for (const auto& m : mesh)
        selected += m.selected;
    EXPECT_EQ(selected, 2) << "the two edges at (0, 0)";
    EXPECT_EQ(PressButton(s, 4), demowin::kNothing);
    EXPECT_EQ(PressButton(s, 4), demowin::kBeep);
    for (int i = 0; i < 10; i++)
        PressButton(s, 5);
    EXPECT_EQ(s.sensitivity, 0.0625f);
}

}  // namespace
