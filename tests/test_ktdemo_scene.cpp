// SPDX-License-Identifier: MIT
// ktdemo's scene model without a display: extents, the framing view, the
// order in which an entity's geometry is drawn, and the corner marks.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "drawwalk.h"
#include "scene.h"

namespace {

// Builds a point whose position and normal both carry w = 1; the normal defaults to +z and the
// material to none, so tests only name what they vary.
grPoint At(float x, float y, float z, const grMaterial* m = nullptr, float nx = 0, float ny = 0, float nz = 1)
{
    grPoint p;
    p.position = {x, y, z, 1};
    p.normal = {nx, ny, nz, 1};
    p.material = m;
    return p;
}

grPrimitive Prim(int type, std::vector<grPoint> points)
{
    grPrimitive p;
    p.type = type;
    p.points = std::move(points);
    return p;
}

// The entity's corners come from its points as given, while the scene's corners are the same box
// moved by the entity matrix; entities[1] gets no points.
TEST(SceneExtents, EntityInItsOwnCoordinatesSceneInTheWorld)
{
    grScenePtr s = grNewScene(1, 2, 1);
    ASSERT_TRUE(s);
    s->entities[0].primitives.push_back(Prim(GR_LINES, {At(0, 0, 0), At(2, 4, 6)}));
    s->entities[0].matrix[3][0] = 10;  // placed 10 along x
    grComputeExtents(s.get());

    const grEntity& e = s->entities[0];
    EXPECT_EQ(e.minCorner, (grVec4{0, 0, 0, 1}));
    EXPECT_EQ(e.maxCorner, (grVec4{2, 4, 6, 1}));
    EXPECT_EQ(e.center, (grVec4{1, 2, 3, 1}));
    // Size is half the diagonal: the box (0,0,0)-(2,4,6) has diagonal sqrt(4+16+36) = sqrt(56) =
    // 2·sqrt(14), so translation changes the scene's corners and center but not its size.
    EXPECT_NEAR(e.size, std::sqrt(14.0f), 1e-5);
    EXPECT_EQ(s->minCorner, (grVec4{10, 0, 0, 1}));
    EXPECT_EQ(s->maxCorner, (grVec4{12, 4, 6, 1}));
    EXPECT_EQ(s->center, (grVec4{11, 2, 3, 1}));
    EXPECT_NEAR(s->size, std::sqrt(14.0f), 1e-5);
    EXPECT_EQ(s->entities[1].minCorner[0], 1e12f) << "an entity without points keeps its far corners";
}

// The fitted view puts the eye at center z plus size × 1.1 / tan(fov / 2): with fov 60 the half
// angle is 0.5236 rad, tan ≈ 0.577, so the distance is about 1905 and the z translation about
// -1908; x and y translate by the negated center.
TEST(SceneView, FramesTheSceneAndWidensTheDepthRange)
{
    grScenePtr s = grNewScene(1, 0, 0);
    s->center = {1, 2, 3, 1};
    s->size = 1000;
    float zNear = 10, zFar = 1000;
    grComputeInitialView(s.get(), 256, 256, 60, &zNear, &zFar, 0);
    EXPECT_NEAR(s->initialView[3][2], -(3 + 1000 * 1.1f / std::tan(0.5236f)), 0.05);
    EXPECT_EQ(s->initialView[3][0], -1);
    EXPECT_EQ(s->initialView[3][1], -2);
    EXPECT_EQ(s->view[3][2], 0) << "the view itself only with setView";
    // zNear is capped at size × 0.1 = 100: 10 stays, and the 500 passed to the second call comes
    // back as 100; zFar goes from 1000 to 2200, which is size × 2.2 here.
    EXPECT_EQ(zNear, 10) << "below size x 0.1 it stays";
    EXPECT_EQ(zFar, 2200);

    zNear = 500;
    // The last argument 1 also copies the fitted view into view and fills viewInverse, whose z
    // translation has the opposite sign (+503).
    grComputeInitialView(s.get(), 256, 256, 0, &zNear, &zFar, 1);
    EXPECT_EQ(s->initialView[3][2], -(3 + 500)) << "a field of view of 0 gives a distance of 500";
    EXPECT_EQ(s->view[3][2], -503);
    EXPECT_EQ(s->viewInverse[3][2], 503);
    EXPECT_EQ(zNear, 100);
}

// With a single type the three triangles keep their order even though their materials alternate b,
// a, b; only a mix of types makes the sort reorder by type and then by material.
TEST(SceneSort, OneTypeKeepsTheFileOrderMixedTypesSortByTypeThenMaterial)
{
    grScenePtr s = grNewScene(0, 1, 2);
    const grMaterial *a = &s->materials[0], *b = &s->materials[1];
    grEntity& e = s->entities[0];
    e.primitives = {Prim(GR_TRIANGLES, {At(1, 0, 0, b)}), Prim(GR_TRIANGLES, {At(2, 0, 0, a)}),
                    Prim(GR_TRIANGLES, {At(3, 0, 0, b)})};
    grSortEntityPrimitives(e);
    EXPECT_EQ(e.primitives[0].points[0].position[0], 1);
    EXPECT_EQ(e.primitives[1].points[0].position[0], 2);
    EXPECT_EQ(e.typeCounts[GR_TRIANGLES], 3);
    EXPECT_EQ(e.sorted, 1);

    e.primitives.push_back(Prim(GR_LINES, {At(4, 0, 0, a)}));
    e.primitives.push_back(Prim(GR_NONE, {}));
    grSortEntityPrimitives(e);
    std::vector<float> order;
    for (const grPrimitive& p : e.primitives)
        order.push_back(p.points.empty() ? 0 : p.points[0].position[0]);
    // The expected order is GR_NONE (empty, shown as 0), the line (4), then the triangles with
    // material a (2) before those with b (1, 3), and 1 stays ahead of 3 because the two compare
    // equal.
    EXPECT_EQ(order, (std::vector<float>{0, 4, 2, 1, 3}));
    EXPECT_EQ(e.typeCounts[GR_NONE], 1);
    EXPECT_EQ(e.typeCounts[GR_LINES], 1);
    EXPECT_EQ(e.typeCounts[GR_TRIANGLES], 3);
}

// Writes down every call the walk makes, materials by their index.
struct Recorder {
    // Base of the scene's material array: a material is written as its index, the pointer
    // difference from here.
    const grMaterial* first;
    std::string calls;
    void begin(int type) { calls += "begin" + std::to_string(type) + " "; }
    void end() { calls += "end "; }
    void material(const grMaterial& m) { calls += "m" + std::to_string(&m - first) + " "; }
    // Emission, shininess, normal and vertex are each written as their first component truncated
    // to an int, so each vertex shows up as its x (v1 … v10) and each normal as 0 for +z or 1 for
    // +x.
    void emission(const grVec4& e) { calls += "e" + std::to_string(static_cast<int>(e[0])) + " "; }
    void shininess(float s) { calls += "s" + std::to_string(static_cast<int>(s)) + " "; }
    void normal(const float* n) { calls += "n" + std::to_string(static_cast<int>(n[0])) + " "; }
    void vertex(const grVec4& p) { calls += "v" + std::to_string(static_cast<int>(p[0])) + " "; }
};

// The expected string traces the walk: e0 s0 go out once before any primitive; each polygon gets
// its own begin/end pair while both triangles share one; m1 is sent for the first polygon only; n1
// at v5 and n0 again at v7 mark the normal changes; the GR_NONE primitive emits nothing; the glow
// material at v9 brings e1 s5 and the switch back to a brings e0 s0.
TEST(SceneDraw, BatchesLikePrimitivesAndSendsOnlyChanges)
{
    grScenePtr s = grNewScene(0, 1, 3);
    const grMaterial *a = &s->materials[0], *b = &s->materials[1], *glow = &s->materials[2];
    s->materials[2].emission = {1, 1, 1, 1};
    s->materials[2].shininess = 5;
    grEntity& e = s->entities[0];
    e.primitives = {
        Prim(GR_TRIANGLES, {At(1, 0, 0, a), At(2, 0, 0, a), At(3, 0, 0, a)}),
        Prim(GR_POLYGON, {At(4, 0, 0, b), At(5, 0, 0, b, 1, 0, 0), At(6, 0, 0, b, 1, 0, 0)}),
        Prim(GR_NONE, {}),
        Prim(GR_POLYGON, {At(7, 0, 0, b)}),
        Prim(GR_TRIANGLES, {At(8, 0, 0, a), At(9, 0, 0, glow), At(10, 0, 0, a)}),
    };
    // The lambda given to grLog captures nothing, so it reaches the text through this static;
    // clearing it keeps text from an earlier run out of the comparison.
    static std::string log;
    log.clear();
    grLog = [](const char* text) { log += text; };
    Recorder r{s->materials.data(), ""};
    grWalkEntity(e, r);
    // grLog is reset before any expectation runs so that later tests do not log into this test's
    // string.
    grLog = nullptr;

    // Polygons one pair each; the triangles in one pair; material, normal,
    // emission and shininess sent only where they change.
    EXPECT_EQ(r.calls,
              "e0 s0 "
              "begin5 m1 n0 v4 n1 v5 v6 end "
              "begin5 n0 v7 end "
              "begin6 m0 v1 v2 v3 v8 m2 e1 s5 v9 m0 e0 s0 v10 end ");
    EXPECT_EQ(log, "Batched 2 Triangles\n");
}

// Every corner of the box gets one mark along each axis, reaching inward by the given length;
// eight corners × three axes gives 24 marks, each ending at a different point.
TEST(SceneSelection, CornerMarksOfAUnitCube)
{
    const auto segments = grSelectionSegments({0, 0, 0, 1}, {1, 1, 1, 1}, 0.1f);
    std::set<std::array<float, 3>> ends;
    for (const grSegment& s : segments) {
        float length = 0;
        for (size_t i = 0; i < 3; i++) {
            EXPECT_TRUE(s[0][i] == 0 || s[0][i] == 1) << "starts at a corner";
            EXPECT_GE(s[1][i], 0);
            EXPECT_LE(s[1][i], 1);
            // Summing the absolute differences over all three axes gives 0.1 only when a single
            // coordinate moves by 0.1, so a segment slanted across two axes fails the check below.
            length += std::fabs(s[1][i] - s[0][i]);
        }
        EXPECT_NEAR(length, 0.1f, 1e-6) << "one axis, length 0.1";
        EXPECT_EQ(s[0][3], 1);
        ends.insert({s[1][0], s[1][1], s[1][2]});
    }
    // Twenty-four distinct ends means no two marks overlap and every corner-axis pair is present.
    EXPECT_EQ(ends.size(), 24u);
    // The segments come three per corner, so index 3 is the first mark of the second corner: it
    // starts at (1,0,0) and runs along x inward to 0.9.
    EXPECT_EQ(segments[3][0], (grVec4{1, 0, 0, 1})) << "the second corner is (max x, min y, min z)";
    EXPECT_EQ(segments[3][1][0], 0.9f);
}

}  // namespace
