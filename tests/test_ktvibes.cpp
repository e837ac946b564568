// SPDX-License-Identifier: MIT
// The cantilever's mechanics without a display: loads, the beam's shape,
// the ring-down after the ball is let go, the settings and the picture.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <cmath>

#include "beam.h"

using namespace vibes;

namespace {

constexpr float kPi = 3.14159265f;

struct Vibe : ::testing::Test {
    Vibes s;
    void SetUp() override { Init(s); }
    // A device motion with the 16 ms period of one packet.
    void Move(float tx, float ty, float tz, float rx, float ry, float rz)
    {
        float m[7] = {tx, ty, tz, rx, ry, rz, 16};
        Motion(s, m);
    }
    const float* Tip(const Beam& b, int corner = 0) { return b[static_cast<size_t>(20 + corner)].p; }
};

// Loads in world directions give the beam's stretch, twist and bends.
TEST(BeamLoad, Formulas)
{
    struct Case {
        float m[7];
        float e, theta, shear_x, shear_z;
    };
    const float area = 4 * kPi / 4;                      // D^2 pi / 4
    const float torsion = 10.0f / (16 * kPi / 32 * 0.665f);  // L / (J G) for T = 1
    const Case cases[] = {
        {{0, 5000, 0, 0, 0, 0, 0}, 1 / area, 0, 0, 0},
        {{0, 1e6f, 0, 0, 0, 0, 0}, 1, 0, 0, 0},    // stress held at 1
        {{0, -1e6f, 0, 0, 0, 0, 0}, -1, 0, 0, 0},  // and at -1
        {{0, 0, 0, 0, 50000, 0, 0}, 0, torsion, 0, 0},
        {{30000, 0, -20000, 0, 0, 0, 0}, 0, 0, -0.3f, -0.2f},
    };
    for (const Case& c : cases) {
        Vibes s;
        Init(s);
        ApplyLoad(s, c.m);
        EXPECT_NEAR(s.e, c.e, 1e-5);
        EXPECT_NEAR(s.theta, c.theta, 1e-4);
        EXPECT_NEAR(s.shear_x, c.shear_x, 1e-6);
        EXPECT_NEAR(s.shear_z, c.shear_z, 1e-6);
        // The ring keeps the negated value; its mean is a tenth of it after one load.
        EXPECT_NEAR(s.average_e.mean, -c.e / 10, 1e-6);
    }
}

TEST(BeamShape, StretchTwistAndBends)
{
    Beam b;
    BuildCantilever(b, 0, 0, 0, 0);
    for (int k = 0; k < kCorners; k++)
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(b[static_cast<size_t>(k)].p[j], VPart[static_cast<size_t>(k)].p[j]);

    BuildCantilever(b, 1, 0, 0, 0);  // twice as long, the section narrowed by 0.66 a side
    EXPECT_FLOAT_EQ(b[20].p[1], 20);
    EXPECT_FLOAT_EQ(b[20].p[0], 1 - 0.66f);
    BuildCantilever(b, -1, 0, 0, 0);  // flat, the section widened
    EXPECT_FLOAT_EQ(b[20].p[1], 0);
    EXPECT_FLOAT_EQ(b[22].p[2], -1.66f);

    // The tip turns by the whole twist about the beam's axis, section i by i/5 of it.
    BuildCantilever(b, 0, 0.5f, 0, 0);
    EXPECT_NEAR(b[20].p[0], std::cos(0.5f) + std::sin(0.5f), 1e-5);  // (1, 10, 1) about y
    EXPECT_NEAR(b[20].p[2], -std::sin(0.5f) + std::cos(0.5f), 1e-5);
    EXPECT_NEAR(b[4].p[0], std::cos(0.1f) + std::sin(0.1f), 1e-5);
    // Bends grow with the square of the section: the tip by 5 times the bend.
    BuildCantilever(b, 0, 0, 0.02f, 0);
    EXPECT_NEAR(b[20].p[0], std::cos(0.1f) - 10 * std::sin(0.1f), 1e-4);
    EXPECT_NEAR(b[20].p[1], std::sin(0.1f) + 10 * std::cos(0.1f), 1e-4);
    BuildCantilever(b, 0, 0, 0, 0.02f);
    EXPECT_NEAR(b[20].p[2], 10 * std::sin(0.1f) + std::cos(0.1f), 1e-4);
    // Normals travel with the corners.
    EXPECT_NEAR(b[20].n[1], 0.5773339f * (std::cos(0.1f) - std::sin(0.1f)), 1e-5);
}

// Device motion: scaled, the z axes negated and turned into world
// directions; a sideways push bends the beam.
TEST_F(Vibe, MotionLoadsTheBeam)
{
    Move(50, 0, -30, 0, 0, 0);
    EXPECT_NEAR(s.shear_x, -0.5f, 1e-6);
    EXPECT_NEAR(s.shear_z, 0.3f, 1e-6);
    EXPECT_EQ(s.ball_released, 0);
    EXPECT_EQ(s.firstTime, 1);

    // With the view turned a half turn about y, the same push bends the other way.
    Init(s);
    QRV_Matrix turn;
    QRV_MakeYRotationMatrix(turn, kPi);
    QRV_Mult44x44(s.world_to_eye, turn, s.world_to_eye);
    Move(50, 0, 0, 0, 0, 0);
    EXPECT_NEAR(s.shear_x, 0.5f, 1e-5);

    // The filter keeps the dominant value; switched-off translations do nothing.
    Init(s);
    s.SingleAxisFilter = 1;
    Move(10, 0, 0, 0, 0, 30);
    EXPECT_EQ(s.shear_x, 0);
    s.SingleAxisFilter = 0;
    s.TransAllowed = 0;
    Move(10, 20, 30, 0, 0, 0);
    EXPECT_EQ(s.shear_x, 0);
    EXPECT_EQ(s.e, 0);
}

// Letting go: the beam shows the negated mean of the last ten loads, the
// zero included, then rings down by 0.9 a frame at 10 radians a second,
// and stops once both bends are below 1e-5.
TEST_F(Vibe, ReleaseRingsDown)
{
    for (int i = 0; i < 4; i++)
        Move(50, 0, 0, 0, 0, 0);
    Move(0, 0, 0, 0, 0, 0);
    ASSERT_EQ(s.ball_released, 1);
    Clock clock{100.0, 100.0};
    FrameResult r = Frame(s, clock, 100.5);
    const float first = 4 * 0.5f / 10;  // -(4 x -0.5 + 0) / 10
    EXPECT_NEAR(s.shear_x, first, 1e-6);
    EXPECT_FALSE(r.lastFrame);
    EXPECT_NEAR(s.TIME, -5.0, 1e-9) << "the step spans the time since the last ring-down frame";

    r = Frame(s, clock, 100.51);
    EXPECT_NEAR(s.shear_x, std::cos(-5.0) * 0.9 * first, 1e-6);

    int frames = 2;
    double t = 100.51;
    while (!r.lastFrame && frames < 1000) {
        t += 0.01;
        r = Frame(s, clock, t);
        frames++;
    }
    EXPECT_LT(std::fabs(s.shear_x), 1e-5);
    EXPECT_LT(frames, 200) << "0.9 a frame comes below 1e-5 within about 110 frames";
    EXPECT_GT(s.max_tension + s.max_shear + 1, 0);
}

TEST_F(Vibe, SecondRestStopsAtOnce)
{
    Move(50, 0, 0, 0, 0, 0);
    Move(0, 0, 0, 0, 0, 0);
    Move(0, 0, 0, 0, 0, 0);
    Clock clock{1, 1};
    const FrameResult r = Frame(s, clock, 1.01);
    EXPECT_EQ(s.shear_x, 0);
    EXPECT_TRUE(r.lastFrame);
}

// The stretch is not what stops the ring-down: only the bends are.
TEST_F(Vibe, RingDownEndsOnTheBendsAlone)
{
    Move(0, 5000, 0, 0, 50000, 0);
    Move(0, 0, 0, 0, 0, 0);
    Clock clock{1, 1};
    const FrameResult r = Frame(s, clock, 1.01);
    EXPECT_NE(s.e, 0);
    EXPECT_TRUE(r.lastFrame);
}

// While Shift is held the device moves the view and the beam keeps its
// shape; frames keep running.
TEST_F(Vibe, ShiftMovesTheView)
{
    Move(50, 0, 0, 0, 0, 0);
    const float bend = s.shear_x;
    PressKey(s, XK_Shift_L);
    EXPECT_EQ(s.apply_stress, 0);
    Move(0, 0, 0, 0, 800, 0);
    Move(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(s.shear_x, bend);
    EXPECT_NE(s.world_to_eye[0][0], 1.0f) << "the view turned about y";
    Clock clock{1, 1};
    EXPECT_FALSE(Frame(s, clock, 1.01).lastFrame);
    ReleaseKey(s, XK_Shift_L);
    EXPECT_EQ(s.apply_stress, 1);
    EXPECT_EQ(s.shift, 0);

    ReleaseButton(s, 9);
    EXPECT_EQ(s.world_to_eye[0][0], 1.0f);
    EXPECT_EQ(s.world_to_eye[3][1], -8.0f);
    EXPECT_EQ(s.world_to_eye[3][2], -30.0f);
}

TEST_F(Vibe, Buttons)
{
    for (int i = 0; i < 10; i++)
        PressButton(s, 5);
    EXPECT_EQ(s.sensitivity, 0.0625f);
    for (int i = 0; i < 20; i++)
        PressButton(s, 6);
    EXPECT_EQ(s.sensitivity, 16.0f);

    EXPECT_EQ(PressButton(s, 1), demowin::kNothing);  // translations off
    EXPECT_EQ(PressButton(s, 2), demowin::kBeep);     // rotations off: translations back on
    EXPECT_EQ(s.TransAllowed, 1);
    EXPECT_EQ(s.RotAllowed, 0);
    EXPECT_EQ(PressButton(s, 8), demowin::kBeepRezero);
    EXPECT_EQ(PressButton(s, 9), demowin::kNothing);
    EXPECT_EQ(PressButton(s, 12), demowin::kNothing);
}

// Button 4 restarts the envelopes; button 7 hides the outlines while the
// envelopes keep being tracked.
TEST_F(Vibe, Outlines)
{
    Move(0, 2000, 0, 0, 0, 0);
    Clock clock{1, 1};
    Frame(s, clock, 1.1);
    EXPECT_GT(s.max_tension, 0);
    PressButton(s, 4);
    Move(0, 1000, 0, 0, 0, 0);
    Frame(s, clock, 1.2);
    EXPECT_FLOAT_EQ(s.max_tension, s.e) << "shrunk to the current load";

    Picture picture;
    Draw(s, 800, 600, picture);
    EXPECT_EQ(picture[White].size(), 18u + 84u) << "the base's 18 segments and the beam's 84";
    for (int c : {Cyan, Blue, Green, Yellow})
        EXPECT_EQ(picture[static_cast<size_t>(c)].size(), 84u);

    PressButton(s, 7);
    Move(0, 3000, 0, 0, 0, 0);
    Frame(s, clock, 1.3);
    EXPECT_FLOAT_EQ(s.max_tension, s.e);
    Draw(s, 800, 600, picture);
    EXPECT_TRUE(picture[Cyan].empty());
}

// Frames: the first draws; then nothing until a motion comes, and the
// loop waits rather than run empty frames. Freezing stops drawing only.
TEST_F(Vibe, FramesDrawWhenThereIsSomethingToShow)
{
    Clock clock{1, 1};
    FrameResult r = Frame(s, clock, 1.01);
    EXPECT_TRUE(r.draw);
    EXPECT_FALSE(r.clear);
    r = Frame(s, clock, 1.05);
    EXPECT_FALSE(r.draw);
    EXPECT_TRUE(r.lastFrame);

    Move(0, 2000, 0, 0, 0, 0);
    r = Frame(s, clock, 1.1);
    EXPECT_TRUE(r.draw && r.clear);
    r = Frame(s, clock, 1.11);
    EXPECT_TRUE(r.draw);
    EXPECT_FALSE(r.clear) << "lines stay 25 ms between clears";

    PressKey(s, XK_Pause);
    Move(0, 4000, 0, 0, 0, 0);
    r = Frame(s, clock, 1.2);
    EXPECT_FALSE(r.draw);
    EXPECT_NEAR(s.max_tension, s.e, 1e-7) << "loads and envelopes go on";
    PressKey(s, XK_Pause);
    EXPECT_TRUE(Frame(s, clock, 1.3).draw);
    EXPECT_TRUE(PressKey(s, XK_Escape));
}

// The picture: the foot of the beam projects where the perspective puts it,
// and segments behind the eye are clipped away.
TEST_F(Vibe, Projection)
{
    Picture picture;
    Draw(s, 800, 600, picture);
    // Corner (1, 0, 1) is (1, -8, -29) in the eye; f = 1 / tan 30 degrees.
    const double f = 1 / std::tan(30 * 3.14159265358979 / 180);
    const int x = static_cast<int>((f / 29 + 1) * 0.5 * 800), y = static_cast<int>(600 - (-8 * f / 29 + 1) * 0.5 * 600);
    bool found = false;
    for (const Segment& g : picture[White])
        found = found || (g.x1 == x && g.y1 == y) || (g.x2 == x && g.y2 == y);
    EXPECT_TRUE(found) << x << "," << y;

    // The eye inside the beam's upper half: the segments behind it go.
    s.modelMatrix[3][2] = 0;  // the matrix that drawing uses
    Draw(s, 800, 600, picture);
    EXPECT_LT(picture[White].size(), 18u + 84u);
    EXPECT_GT(picture[White].size(), 0u);
}

}  // namespace
