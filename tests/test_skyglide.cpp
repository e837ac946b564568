// SPDX-License-Identifier: MIT
// skyglide without a display: the city's line lists and vertex tables, the
// projection and clipping of lines, the steering with its eye height clamp,
// the device buttons and the status lines.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "city.h"
#include "draw.h"
#include "flight.h"

using namespace skyglide;

namespace {

using Point = std::tuple<int, int, int>;
// Keeps only the coordinates of a line-list entry, so the comparisons below ignore its pen and its
// vertex index.
Point At(const LinePoint& p) { return {p.x, p.y, p.z}; }

// Each test gets a freshly built city, because BuildCity fills both line lists and both vertex
// tables before the test body runs.
struct CityTest : ::testing::Test {
    City city;
    void SetUp() override { BuildCity(city); }
};

TEST_F(CityTest, SharedCornersAreTransformedOnce)
{
    // 184 is 23 buildings times eight corners; the spot checks below index the last building as
    // number 22.
    EXPECT_EQ(city.buniq.size(), 184u) << "eight corners a building";
    EXPECT_EQ(city.luniq.size(), 121u) << "an 11 x 11 grid of corners";
    // Pairs each line list with its record count and its vertex table, so one loop body checks
    // buildings and ground alike.
    for (auto [list, n, uniq] : {std::tuple{city.bldg.data(), kBldgRecords, &city.buniq},
                                 std::tuple{city.land.data(), kLandRecords, &city.luniq}}) {
        for (int i = 0; i < n; i++) {
            // The entry's uniq index selects a vertex whose record must name an entry with the
            // same coordinates, and no earlier entry may share them: the record is the first
            // occurrence, so a corner reached by several outlines is transformed once.
            const UniqPoint& u = (*uniq)[static_cast<size_t>(list[i].uniq)];
            ASSERT_EQ(At(list[u.record]), At(list[i])) << i;
            for (int j = 0; j < u.record; j++)
                ASSERT_NE(At(list[j]), At(list[i])) << "entry " << list[i].uniq << " is not the first of " << i;
        }
    }
}

// Each building is six closed outlines over its eight corners, in the order
// front, right, back, left, bottom, top.
TEST_F(CityTest, BuildingsAreClosedBoxes)
{
    // Each building takes 30 entries, six faces of five points each; the fifth point repeats the
    // first so the outline closes, pen 0 moves to the first point and pen 1 draws to each of the
    // rest.
    for (int b = 0; b < kBuildings; b++) {
        const Box& box = kBoxes[static_cast<size_t>(b)];
        std::set<Point> corners;
        for (int f = 0; f < 6; f++) {
            // For example, the top face (f = 5) of the last building (b = 22) starts at entry 22 *
            // 30 + 25 = 685.
            const LinePoint* face = &city.bldg[static_cast<size_t>(b * 30 + f * 5)];
            EXPECT_EQ(face[0].pen, 0);
            for (int i = 1; i < 5; i++)
                EXPECT_EQ(face[i].pen, 1);
            EXPECT_EQ(At(face[0]), At(face[4])) << "building " << b + 1 << " face " << f;
            for (int i = 0; i < 5; i++)
                corners.insert(At(face[i]));
        }
        // The eight corners the box gives are both x ends, ground level 0 and height h, and both z
        // ends, so every building stands on the ground.
        std::set<Point> expected;
        for (int x : {box.x0, box.x1})
            for (int y : {0, box.h})
                for (int z : {box.z0, box.z1})
                    expected.insert({x, y, z});
        EXPECT_EQ(corners, expected) << "building " << b + 1;
    }
    // Spot checks of the face order on the first and last building.
    EXPECT_EQ(At(city.bldg[1]), Point(-290, 158, -290)) << "front goes up first";
    EXPECT_EQ(At(city.bldg[5]), Point(-210, 0, -290)) << "right starts at x1, z0";
    EXPECT_EQ(At(city.bldg[22 * 30 + 25]), Point(210, 105, 210)) << "top starts at x0, h, z0";
    EXPECT_EQ(At(city.bldg[22 * 30 + 26]), Point(210, 105, 231)) << "top goes to z1 first";
}

// The ground is 100 squares of side 100, five entries each, for 500 entries in all; squares follow
// one another along z within an x column, ten to a column, and then the next column of x starts.
TEST_F(CityTest, GroundSquaresRunAlongZInsideX)
{
    const std::vector<Point> first = {{-500, 0, -500}, {-500, 0, -400}, {-400, 0, -400}, {-400, 0, -500},
                                      {-500, 0, -500}};
    for (size_t i = 0; i < first.size(); i++)
        EXPECT_EQ(At(city.land[i]), first[i]) << i;
    // Entry 5 starts square 1 at z = -400 and entry 50 starts square 10, the first of column x =
    // -400; entry 499 is the closing point of square 99, back at its start (400, 0, 400).
    EXPECT_EQ(At(city.land[5]), Point(-500, 0, -400)) << "the next square is further along z";
    EXPECT_EQ(At(city.land[50]), Point(-400, 0, -500)) << "then the next column of x";
    EXPECT_EQ(At(city.land[499]), Point(400, 0, 400));
    // Only the first entry of each square, at every multiple of five, moves; the four entries
    // after it draw.
    for (size_t i = 0; i < city.land.size(); i++)
        ASSERT_EQ(city.land[i].pen, i % 5 ? 1 : 0) << i;
}

// ---- projection ----

constexpr int kSide = 614;  // the window on a 1024 x 768 screen
// The focal factor the expected values use, about 1145.916; the perspective test finds the same
// magnitude inside the matrix.
const float kF = static_cast<float>(1.0 / std::tan(0.05 * M_PI / 180.0));

// Test helper with an identity view, so list points are already in eye space, and the screen
// matrix built from the perspective for a kSide-pixel square window.
struct Projection {
    QRV_Matrix view, screen;
    Projection()
    {
        QRV_MakeIdentityMatrix(view);
        QRV_Matrix persp;
        MakePerspective(persp);
        ScreenMatrix(screen, persp, kSide);
    }
    // The segments of a small line list seen through the view.
    std::vector<std::array<short, 4>> Project(std::vector<LinePoint> list)
    {
        // The vertex table is built from the very list passed in, because ProjectObject reads the
        // two together and the table's records index that list.
        auto uniq = GetUniqPoints(list.data(), static_cast<int>(list.size()));
        Segments out;
        ProjectObject(list.data(), uniq, static_cast<int>(list.size()), view, screen, out);
        std::vector<std::array<short, 4>> r;
        // Only the first out.count segments were written by this projection; the rest of out.seg
        // is not read.
        for (int i = 0; i < out.count; i++) {
            const XSegment& s = out.seg[static_cast<size_t>(i)];
            r.push_back({s.x1, s.y1, s.x2, s.y2});
        }
        return r;
    }
};

TEST(SkyglideProjection, PerspectiveConstant)
{
    QRV_Matrix p;
    MakePerspective(p);
    // The reciprocal of this perspective entry is minus the focal factor kF.
    EXPECT_NEAR(1.0f / p[2][3], -1145.915f, 0.001f);
}

// A segment runs from the previous point to the current one; points are
// projected f * x / -z from the centre, y downwards, truncated toward zero.
TEST(SkyglideProjection, LinesThroughTheDepthSlab)
{
    // The window centre, 307 for a 614-pixel side.
    const short c = kSide / 2;
    // Expected x is the centre plus kF * x / depth, truncated toward zero by the cast; depth is
    // the positive distance, that is, minus z.
    auto px = [&](float x, float depth) { return static_cast<short>(c + kF * x / depth); };
    // Expected y subtracts from the centre, because screen rows grow downwards.
    auto py = [&](float y, float depth) { return static_cast<short>(c - kF * y / depth); };
    // Each list entry is pen, x, y, z and a fifth field left 0. In the last case the second
    // segment runs from depth -100 to depth 200, a span of 300; it reaches depth 40 after 140 of
    // those units, where x is 10 + 10 * 140 / 300, about 14.7.
    struct Case {
        const char* what;
        std::vector<LinePoint> list;
        std::vector<std::array<short, 4>> expected;
    } cases[] = {
        {"in front", {{0, 0, 0, -800, 0}, {1, 100, 0, -800, 0}}, {{c, c, px(100, 800), c}}},
        {"below the eye", {{0, 0, -100, -800, 0}, {1, 0, -100, -400, 0}}, {{c, py(-100, 800), c, py(-100, 400)}}},
        {"from behind the eye: cut at depth 40", {{0, 10, 0, 100, 0}, {1, 10, 0, -100, 0}},
         {{px(10, 40), c, px(10, 100), c}}},
        {"beyond 3500: cut there", {{0, 100, 0, -3000, 0}, {1, 100, 0, -5000, 0}},
         {{px(100, 3000), c, px(100, 3500), c}}},
        {"wholly behind", {{0, 0, 0, 10, 0}, {1, 50, 0, 20, 0}}, {}},
        {"wholly beyond", {{0, 0, 0, -4000, 0}, {1, 50, 0, -5000, 0}}, {}},
        {"a move draws nothing", {{0, 0, 0, -800, 0}, {0, 100, 0, -800, 0}}, {}},
        {"the next line starts at the unclipped point",
         {{0, 10, 0, -200, 0}, {1, 10, 0, 100, 0}, {1, 20, 0, -200, 0}},
         {{px(10, 200), c, px(10, 40), c}, {px(10 + 10.0f * 140 / 300, 40), c, px(20, 200), c}}},
    };
    // A fresh Projection for each case carries no state from one case to the next.
    for (const auto& k : cases) {
        Projection p;
        auto got = p.Project(k.list);
        ASSERT_EQ(got.size(), k.expected.size()) << k.what;
        for (size_t i = 0; i < got.size(); i++)
            for (size_t j = 0; j < 4; j++)
                EXPECT_NEAR(got[i][j], k.expected[i][j], 1) << k.what << ": segment " << i << " coordinate " << j;
    }
    Projection p;
    // -30 at depth 100 gives 307 - 1145.9 * 0.3, about -36.8; truncation gives -36, where rounding
    // down would give -37.
    EXPECT_EQ(p.Project({{0, 0, 0, -100, 0}, {1, -30, 0, -100, 0}})[0][2], -36) << "-36.8, truncated toward zero";
}

// Near the eye a line can reach far outside what an X segment holds: it is
// cut to that range on its own line instead of wrapping around.
TEST(SkyglideProjection, FarOffScreenLinesKeepTheirDirection)
{
    Projection p;
    const short c = kSide / 2;
    // At depth 40 the point x = 2000 lands near 307 + 1145.9 * 50, about 57600, beyond a short's
    // 32767, so the segment stops at 32767 on the same row.
    auto s = p.Project({{0, 0, 0, -40, 0}, {1, 2000, 0, -40, 0}});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(s[0][0], c, 1);
    EXPECT_EQ(s[0][2], 32767);
    EXPECT_NEAR(s[0][3], c, 1);

    // Both ends lie about 57300 pixels from the centre on each axis; the end below the window is
    // cut at row 32767 and the other end likewise, so both stay on the 45 degree line.
    s = p.Project({{0, -2000, -2000, -40, 0}, {1, 2000, 2000, -40, 0}});
    ASSERT_EQ(s.size(), 1u) << "a diagonal through the centre";
    EXPECT_EQ(s[0][1], 32767);
    EXPECT_NEAR(s[0][0] - c, -(s[0][1] - c), 2) << "still at 45 degrees";
    EXPECT_NEAR(s[0][2] - c, -(s[0][3] - c), 2);

    // At y = 4000 and depth 40 both ends lie about 114600 rows above the centre, wholly past the
    // range on one side, so nothing is drawn.
    s = p.Project({{0, -5000, 4000, -40, 0}, {1, 5000, 4000, -40, 0}});
    EXPECT_TRUE(s.empty()) << "wholly outside the range";
}

// ---- flight ----

void ExpectSameRotation(const QRV_Matrix a, const QRV_Matrix b)
{
    // Compares only the upper-left 3 by 3 part, so the eye's translation does not enter.
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(a[r][c], b[r][c], 1e-6f) << r << c;
}

std::array<float, 3> EyePosition(const Flight& f)
{
    QRV_Matrix e;
    // Inverting world-to-eye gives eye-to-world, whose row 3 holds the eye's position in world
    // coordinates.
    QRV_InvertMatrix(e, f.worldToEye);
    return {e[3][0], e[3][1], e[3][2]};
}

void ExpectEye(const Flight& f, std::array<float, 3> expected)
{
    auto eye = EyePosition(f);
    for (size_t i = 0; i < 3; i++)
        EXPECT_NEAR(eye[i], expected[i], 1e-3f) << i;
}

TEST(SkyglideFlight, StartsAbove)
{
    // A new flight starts with the eye at height 100, 800 along z, and no redraw pending.
    Flight f;
    ExpectEye(f, {0, 100, 800});
    EXPECT_EQ(f.redraw, 0);
}

// Translation: rate x sensitivity x 400000 x period x 3e-7, x and y
// against the eye's motion, z with it.
TEST(SkyglideFlight, TranslationMovesTheEye)
{
    // m holds six rates, three translations and then three rotations, with the period at index 6.
    // With rate 1, sensitivity 1 and period 10 the step is 400000 * 10 * 3e-7 = 1.2, so forward z
    // gives 798.8. Sensitivity 2 doubles the step to 2.4, hence 97.6, and half sensitivity over
    // period 20 gives 1.2 again.
    struct Case {
        float m[7];
        float sensitivity;
        std::array<float, 3> eye;
    } cases[] = {
        {{0, 0, 1, 0, 0, 0, 10}, 1, {0, 100, 798.8f}},
        {{1, 0, 0, 0, 0, 0, 10}, 1, {1.2f, 100, 800}},
        {{0, 1, 0, 0, 0, 0, 10}, 1, {0, 101.2f, 800}},
        {{0, -1, 0, 0, 0, 0, 10}, 2, {0, 97.6f, 800}},
        {{0, 0, -1, 0, 0, 0, 20}, 0.5f, {0, 100, 801.2f}},
    };
    for (const auto& k : cases) {
        Flight f;
        f.settings.sensitivity = k.sensitivity;
        Steer(f, k.m);
        ExpectEye(f, k.eye);
        // Every steer in these cases moves the eye and asks for a redraw.
        EXPECT_EQ(f.redraw, 1);
    }
}

// Rotation turns the view about the eye by rate x 800 x period x 1e-7; with
// roll off only the turn about the vertical is left.
TEST(SkyglideFlight, RotationTurnsAboutTheEye)
{
    // A rate of 1 about y over period 10 turns the view by 800 * 10 * 1e-7 = 8e-4 radians, applied
    // as a negative y rotation while the eye stays in place.
    const float turnY[7] = {0, 0, 0, 0, 1, 0, 10};
    Flight f;
    Steer(f, turnY);
    ExpectEye(f, {0, 100, 800});
    QRV_Matrix expected;
    QRV_MakeYRotationMatrix(expected, -800 * 10 * 1e-7f);
    ExpectSameRotation(f.worldToEye, expected);

    // Indices 3 and 5 are the rotations about x and z. With roll off the view stays at identity;
    // with roll on some off-diagonal entry moves by more than 1e-4.
    for (int axis : {3, 5}) {
        float m[7] = {0, 0, 0, 0, 0, 0, 10};
        m[axis] = 1;
        Flight off, on;
        on.settings.rollAllowed = 1;
        Steer(off, m);
        Steer(on, m);
        QRV_Matrix identity;
        QRV_MakeIdentityMatrix(identity);
        ExpectSameRotation(off.worldToEye, identity);
        EXPECT_GT(std::fabs(on.worldToEye[1][2] - on.worldToEye[2][1]) + std::fabs(on.worldToEye[0][1]), 1e-4f)
            << "axis " << axis << " turns with roll on";
    }
    // The z rotation is negated: a positive rate about z turns like a
    // negative one about the axis through the eye.
    Flight z;
    z.settings.rollAllowed = 1;
    const float turnZ[7] = {0, 0, 0, 0, 0, 1, 10};
    Steer(z, turnZ);
    QRV_MakeZRotationMatrix(expected, 800 * 10 * 1e-7f);
    ExpectSameRotation(z.worldToEye, expected);
}

TEST(SkyglideFlight, SwitchesAndFilterChooseTheAxes)
{
    // Translation along x at 0.5 and a turn about y at 0.6, so each switch can be seen to keep or
    // drop one of them.
    const float both[7] = {0.5f, 0, 0, 0, 0.6f, 0, 10};
    auto moved = [&](auto set) {
        Flight f;
        set(f.settings);
        Steer(f, both);
        // Entry [0][2] is nonzero only after a turn about y, and a moved eye shows in its x
        // position.
        bool turned = std::fabs(f.worldToEye[0][2]) > 1e-6f;
        bool translated = std::fabs(EyePosition(f)[0]) > 1e-3f;
        return std::pair{translated, turned};
    };
    EXPECT_EQ(moved([](Settings&) {}), std::pair(true, true));
    EXPECT_EQ(moved([](Settings& s) { s.transAllowed = 0; }), std::pair(false, true));
    EXPECT_EQ(moved([](Settings& s) { s.rotAllowed = 0; }), std::pair(true, false));
    // The filter keeps 0.6 over 0.5 by raw rate; after the gains the translation would be larger,
    // 0.5 * 0.12 per unit of period against 0.6 * 8e-5.
    EXPECT_EQ(moved([](Settings& s) { s.singleAxisFilter = 1; }), std::pair(false, true))
        << "the largest rate before the gains wins";
}

// Flying down stops with the eye 1.0 above the ground, the turn kept.
TEST(SkyglideFlight, EyeStaysAboveTheGround)
{
    // A y rate of -1000 over period 100 would drop the eye 1000 * 400000 * 100 * 3e-7 = 12000
    // units from height 100, so the clamp must stop it.
    const float diveAndTurn[7] = {0, -1000, 0, 0, 1, 0, 100};
    Flight f;
    Steer(f, diveAndTurn);
    EXPECT_NEAR(EyeHeight(f.worldToEye), 1.0f, 1e-4f);
    Flight turnOnly;
    const float turn[7] = {0, 0, 0, 0, 1, 0, 100};
    Steer(turnOnly, turn);
    // The clamp removes only the lost height; the rotation matches a steer that only turns.
    ExpectSameRotation(f.worldToEye, turnOnly.worldToEye);

    // Looking down and flying forward reaches the ground too.
    Flight g;
    g.settings.rollAllowed = 1;
    // Each pitch step turns the view 800 * 1000 * 1e-7 = 0.08 radians, 0.8 after ten steps. Each
    // forward step moves 400000 * 1000 * 3e-7 = 120 units along the view, so the dive passes
    // height 1 within the ten steps.
    const float pitch[7] = {0, 0, 0, -1, 0, 0, 1000};  // nose down
    const float forward[7] = {0, 0, 1, 0, 0, 0, 1000};
    for (int i = 0; i < 10; i++)
        Steer(g, pitch);
    for (int i = 0; i < 10; i++) {
        Steer(g, forward);
        // Checked after every step, so the height never dips below 1 even for one frame.
        ASSERT_GE(EyeHeight(g.worldToEye), 1.0f - 1e-4f);
    }
    EXPECT_NEAR(EyeHeight(g.worldToEye), 1.0f, 1e-4f);
}

// ---- buttons ----

struct Press {
    int button;
    ButtonEffect effect;
};

// Applies the presses to a fresh flight with the given settings, checks each press's beeps and
// rezero request, and returns the settings left at the end.
Settings AfterPresses(std::initializer_list<Press> presses, Settings start = {})
{
    Flight f;
    f.settings = start;
    for (const Press& p : presses) {
        ButtonEffect e = PressButton(f, p.button);
        EXPECT_EQ(e.beeps, p.effect.beeps) << "button " << p.button;
        EXPECT_EQ(e.rezero, p.effect.rezero) << "button " << p.button;
    }
    return f.settings;
}

TEST(SkyglideButtons, Switches)
{
    // quiet means no beep and no rezero; beep means one beep and no rezero.
    const ButtonEffect quiet{}, beep{1, false};
    // Button 1 toggles translation and button 2 toggles rotation; switching one on beeps,
    // switching one off does not.
    Settings s = AfterPresses({{1, quiet}});
    EXPECT_EQ(std::pair(s.transAllowed, s.rotAllowed), std::pair(0, 1));
    s = AfterPresses({{1, quiet}, {1, beep}});
    EXPECT_EQ(s.transAllowed, 1);
    // Switching off the only one still on turns the other back on, with a beep, so translation and
    // rotation are never both off.
    s = AfterPresses({{2, quiet}, {1, beep}});
    EXPECT_EQ(std::pair(s.transAllowed, s.rotAllowed), std::pair(0, 1)) << "one of them stays on";
    s = AfterPresses({{1, quiet}, {2, beep}});
    EXPECT_EQ(std::pair(s.transAllowed, s.rotAllowed), std::pair(1, 0));
    // Buttons 3 and 4 toggle the single axis filter and roll in the same way.
    s = AfterPresses({{3, beep}, {4, beep}});
    EXPECT_EQ(std::pair(s.singleAxisFilter, s.rollAllowed), std::pair(1, 1));
    s = AfterPresses({{3, beep}, {3, quiet}, {4, beep}, {4, quiet}});
    EXPECT_EQ(std::pair(s.singleAxisFilter, s.rollAllowed), std::pair(0, 0));
    // Buttons 7, 9, 0 and 12 are silent on press and leave the defaults, which have only
    // translation and rotation on.
    s = AfterPresses({{7, quiet}, {9, quiet}, {0, quiet}, {12, quiet}});
    EXPECT_EQ(s.transAllowed + s.rotAllowed + s.singleAxisFilter + s.rollAllowed, 2);
    // Pressing 8 beeps once and asks for the device to be rezeroed.
    AfterPresses({{8, {1, true}}});
}

TEST(SkyglideButtons, SensitivityFromOneSixteenthToSixteen)
{
    const ButtonEffect quiet{}, beep{1, false};
    // Button 5 halves from 1, so four halvings reach 1/16 = 0.0625 with a beep each; a fifth press
    // at the limit is silent and changes nothing. Button 6 doubles up to 16 in the same way.
    EXPECT_EQ(AfterPresses({{5, beep}, {5, beep}, {5, beep}, {5, beep}, {5, quiet}}).sensitivity, 0.0625f);
    EXPECT_EQ(AfterPresses({{6, beep}, {6, beep}, {6, beep}, {6, beep}, {6, quiet}}).sensitivity, 16.0f);
    EXPECT_EQ(AfterPresses({{5, beep}, {6, beep}}).sensitivity, 1.0f);
}

TEST(SkyglideButtons, ReleasingNineRestoresTheStartView)
{
    // start is an untouched flight, the reference for the starting view.
    Flight f, start;
    const float m[7] = {3, 2, 1, 0, 1, 0, 50};
    Steer(f, m);
    f.redraw = 0;
    // Releases other than 9 report no change and leave redraw alone.
    for (int b : {1, 8, 10})
        EXPECT_FALSE(ReleaseButton(f, b));
    EXPECT_EQ(f.redraw, 0);
    EXPECT_TRUE(ReleaseButton(f, 9));
    EXPECT_EQ(f.redraw, 1);
    // The restore is exact: every element equals the untouched flight's matrix.
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            EXPECT_EQ(f.worldToEye[r][c], start.worldToEye[r][c]);
}

TEST(SkyglideStatus, Lines)
{
    Settings s;
    // ON carries a trailing space so it fills the width of OFF, and a whole-number sensitivity is
    // right-aligned and followed by a space.
    EXPECT_EQ(StatusLines(s), (std::array<std::string, 5>{"1) Translation ON ", "2) Rotation ON ",
                                                           "3) Single Axis Filter OFF", "4) Roll OFF",
                                                           "5/6) Sensitivity:    1 "}));
    s.transAllowed = 0, s.singleAxisFilter = 1, s.rollAllowed = 1;
    auto l = StatusLines(s);
    EXPECT_EQ(l[0], "1) Translation OFF");
    EXPECT_EQ(l[2], "3) Single Axis Filter ON ");
    EXPECT_EQ(l[3], "4) Roll ON ");
    // Below 1 the sensitivity shows as 1 over its reciprocal, right-aligned in two places: 0.5
    // gives " 2" and 0.0625 gives "16".
    for (auto [sens, text] : {std::pair{0.5f, "5/6) Sensitivity:  1 / 2"}, {0.0625f, "5/6) Sensitivity:  1 /16"},
                              {16.0f, "5/6) Sensitivity:   16 "}, {2.0f, "5/6) Sensitivity:    2 "}}) {
        s.sensitivity = sens;
        EXPECT_EQ(StatusLines(s)[4], text) << sens;
    }
}

}  // namespace
