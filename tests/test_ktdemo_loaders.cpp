// SPDX-License-Identifier: MIT
// ktdemo's scene file readers on small files: every DXF entity kind with
// its switches, layers and colours, polyface meshes, the JnDv formats, the
// pyramid, and malformed files, which give no scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "loaders.h"
#include "scenelog.h"

using namespace qrvtest;

namespace {

// Collects every report the loaders make through grLog during a test, so tests can compare the
// exact text; it is emptied in SetUp and again before each malformed case.
std::string g_log;

struct LoaderTest : ::testing::Test {
    TempDir dir;
    void SetUp() override
    {
        g_log.clear();
        // Appends rather than replaces, so several reports from one read all reach g_log in order.
        grLog = [](const char* text) { g_log += text; };
    }
    // Uninstalls the hook so it does not outlive the fixture that owns the temporary directory.
    void TearDown() override { grLog = nullptr; }
    // Each call writes to a new path (scene0, scene1, ...) because files counts upward, so cases
    // in one loop never share a file. Callers pass the returned temporary's c_str() straight into
    // a reader, which is valid because the string lives until the end of that full expression.
    std::string File(const std::string& text)
    {
        std::string path = dir / ("scene" + std::to_string(files++));
        WriteFile(path, text);
        return path;
    }
    int files = 0;
};

// DXF text from (code, value) pairs.
using Groups = std::vector<std::pair<int, std::string>>;
// Each group becomes two lines, code then value, each ending in "\n"; {{0, "EOF"}} gives
// "0\nEOF\n". MalformedDxfGivesNoScene relies on this exact layout when it searches for "0\nEOF".
std::string Dxf(const Groups& groups)
{
    std::string s;
    for (const auto& [code, value] : groups)
        s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

// A file of the given entities, after a layer table.
std::string DxfFile(const Groups& entities, const Groups& layers = {})
{
    // The layer groups go between the LAYER table header and ENDTAB, and the entities go inside
    // the ENTITIES section, so an empty layers argument still yields a table with no layers.
    Groups g = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}};
    g.insert(g.end(), layers.begin(), layers.end());
    g.insert(g.end(), {{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
    g.insert(g.end(), entities.begin(), entities.end());
    g.insert(g.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    return Dxf(g);
}

// An entity with corners P1..P4 (unused ones at the origin).
Groups Corners(const char* kind, std::vector<std::array<float, 3>> p)
{
    // Every entity is put on layer "0". Corner k's axis a gets code 10*(a+1)+k, so P1 writes
    // 10/20/30 and the fourth corner writes 13/23/33. std::to_string prints six decimals, so 1 is
    // written as "1.000000".
    Groups g = {{0, kind}, {8, "0"}};
    for (size_t k = 0; k < p.size(); k++)
        for (size_t axis = 0; axis < 3; axis++)
            g.push_back({static_cast<int>(10 * (axis + 1) + k), std::to_string(p[k][axis])});
    return g;
}

// Concatenates the parts in the order given, so entities appear in the file in that order.
Groups Join(std::initializer_list<Groups> parts)
{
    Groups out;
    for (const Groups& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

using V3 = std::array<float, 3>;
// The corners of the unit square in the z = 0 plane, with P4 diagonal to P1; every DXF case
// expects normals along z because of this plane.
const V3 P1{0, 0, 0}, P2{1, 0, 0}, P3{0, 1, 0}, P4{1, 1, 0};

// A polyface mesh of the vertices P1..P4 and the given faces (vertex numbers).
Groups Mesh(std::vector<std::array<int, 4>> faces, int flags = 64)
{
    // Flags default to 64, the polyface case; the outline in DxfPolylines uses 1 instead and draws
    // nothing. Position records carry 70 = 192, and face records after them carry 70 = 128 with
    // one-based vertex numbers.
    Groups g = {{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, std::to_string(flags)}};
    for (const V3& v : {P1, P2, P3, P4})
        g.insert(g.end(), {{0, "VERTEX"}, {10, std::to_string(v[0])}, {20, std::to_string(v[1])},
                           {30, std::to_string(v[2])}, {70, "192"}});
    // Each face record always writes all four codes 71..74, so a triangle such as {1, 2, 3, 0}
    // writes 74 = 0 for its missing fourth corner.
    for (const auto& f : faces) {
        g.insert(g.end(), {{0, "VERTEX"}, {70, "128"}});
        for (int k = 0; k < 4; k++)
            g.push_back({71 + k, std::to_string(f[k])});
    }
    g.push_back({0, "SEQEND"});
    return g;
}

// Drops the fourth component; the tests check it separately against 1.
std::vector<V3> Positions(const grPrimitive& p)
{
    std::vector<V3> out;
    for (const grPoint& pt : p.points)
        out.push_back({pt.position[0], pt.position[1], pt.position[2]});
    return out;
}

V3 NormalOf(const grPoint& p)
{
    return {p.normal[0], p.normal[1], p.normal[2]};
}

TEST_F(LoaderTest, DxfEntityKindsAndTheirSwitches)
{
    // invert and reverse are passed as ReadDxf's second and fourth arguments. type, points and
    // normal are what the single primitive must hold, and the normal is expected on every point.
    struct Case {
        const char* what;
        Groups entity;
        int invert, reverse;
        int type;
        std::vector<V3> points;
        V3 normal;
    } cases[] = {
        {"line", Corners("LINE", {P1, P2}), 0, 0, GR_LINES, {P1, P2}, {0, 0, -1}},
        {"line reversed and inverted", Corners("LINE", {P1, P2}), 1, 1, GR_LINES, {P2, P1}, {0, 0, 1}},
        {"point", Corners("POINT", {P3}), 0, 0, GR_POINTS, {P3}, {0, 0, -1}},
        {"trace", Corners("TRACE", {P1, P2, P3, P4}), 0, 0, GR_LINE_LOOP, {P1, P3, P2, P4}, {0, 0, -1}},
        {"trace reversed", Corners("TRACE", {P1, P2, P3, P4}), 0, 1, GR_LINE_LOOP, {P1, P2, P3, P4}, {0, 0, -1}},
        {"three-cornered trace", Corners("TRACE", {P1, P2, P3, P3}), 0, 1, GR_LINE_LOOP, {P1, P3, P2}, {0, 0, -1}},
        {"solid", Corners("SOLID", {P1, P2, P3, P4}), 0, 0, GR_QUADS, {P1, P2, P4, P3}, {0, 0, 1}},
        {"solid reversed keeps its order", Corners("SOLID", {P1, P2, P3, P4}), 1, 1, GR_QUADS, {P1, P2, P4, P3},
         {0, 0, -1}},
        {"three-cornered solid", Corners("SOLID", {P1, P2, P3, P3}), 0, 0, GR_TRIANGLES, {P1, P2, P3}, {0, 0, 1}},
        {"three-cornered solid reversed", Corners("SOLID", {P1, P2, P3, P3}), 0, 1, GR_TRIANGLES, {P1, P3, P2},
         {0, 0, 1}},
        {"3dface", Corners("3DFACE", {P1, P2, P3, P4}), 0, 0, GR_QUADS, {P1, P4, P3, P2}, {0, 0, -1}},
        {"3dface reversed", Corners("3DFACE", {P1, P2, P3, P4}), 0, 1, GR_QUADS, {P1, P2, P3, P4}, {0, 0, -1}},
        {"three-cornered 3dface", Corners("3DFACE", {P1, P2, P3, P3}), 0, 0, GR_TRIANGLES, {P1, P3, P2}, {0, 0, -1}},
        {"three-cornered 3dface inverted", Corners("3DFACE", {P1, P2, P3, P3}), 1, 1, GR_TRIANGLES, {P1, P2, P3},
         {0, 0, 1}},
        {"polyface triangle", Mesh({{1, 2, 3, 0}}), 0, 0, GR_TRIANGLES, {P1, P2, P3}, {0, 0, 1}},
        {"polyface triangle reversed, inverted", Mesh({{1, 2, 3, 0}}), 1, 1, GR_TRIANGLES, {P1, P3, P2}, {0, 0, -1}},
        {"polyface quad, negative numbers hide edges", Mesh({{1, -2, 4, -3}}), 0, 0, GR_QUADS, {P1, P2, P4, P3},
         {0, 0, 1}},
        {"polyface quad reversed", Mesh({{1, 2, 4, 3}}), 0, 1, GR_QUADS, {P1, P3, P4, P2}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third argument stays 0 here; DxfPolylines sets it to 1 to get normals averaged over
        // shared vertices.
        grScenePtr s = ReadDxf(File(DxfFile(c.entity)).c_str(), c.invert, 0, c.reverse);
        ASSERT_TRUE(s);
        // Every case is one entity on layer "0", so the scene must hold exactly one entity with
        // one primitive.
        ASSERT_EQ(s->numEntities(), 1);
        ASSERT_EQ(s->entities[0].primitives.size(), 1u);
        const grPrimitive& p = s->entities[0].primitives[0];
        EXPECT_EQ(p.type, c.type);
        EXPECT_EQ(Positions(p), c.points);
        for (const grPoint& pt : p.points) {
            EXPECT_EQ(NormalOf(pt), c.normal);
            EXPECT_EQ(pt.position[3], 1);
            EXPECT_EQ(pt.normal[3], 1);
            EXPECT_EQ(pt.material, &s->materials[0]) << "layer 0 is not in the table: the unknown layer's white";
        }
    }
}

TEST_F(LoaderTest, DxfLayersAndColours)
{
    // RED has colour 1 and OFF has -5; the negative colour marks a switched-off layer, which the
    // expectations still draw in colour 5.
    const Groups layers = {{0, "LAYER"}, {2, "RED"}, {62, "1"}, {0, "LAYER"}, {2, "OFF"}, {62, "-5"}};
    // Only code 11 is given, so each line runs from the origin to x = 1 and has two points.
    auto line = [](const char* layer, int colour) {
        return Groups{{0, "LINE"}, {8, layer}, {62, std::to_string(colour)}, {11, "1"}};
    };
    // Traced through the expectations: the ELSEWHERE lines give colours 0 (by layer, unknown) and
    // 3; the RED lines give 1, 7 and 1 (300 is cut to 256, which means by layer); the OFF line
    // gives 5; and TEXT adds no primitive.
    const std::string text = DxfFile(Join({line("ELSEWHERE", 256), line("RED", 256), line("OFF", 256),
                                           line("ELSEWHERE", 3), line("RED", -7), line("RED", 300),
                                           Groups{{0, "TEXT"}, {8, "RED"}, {1, "ignored"}}}),
                                     layers);
    grScenePtr s = ReadDxf(File(text).c_str(), 0, 0, 0);
    ASSERT_TRUE(s);
    // Maps each primitive of an entity to the index of its first point's material, found as the
    // pointer distance from materials.data().
    auto materials = [&](int entity) {
        std::vector<long> out;
        for (const grPrimitive& p : s->entities[static_cast<size_t>(entity)].primitives)
            out.push_back(p.points[0].material - s->materials.data());
        return out;
    };
    // One entity per layer in table order, the unknown layer's last.
    ASSERT_EQ(s->numEntities(), 3);
    EXPECT_EQ(materials(0), (std::vector<long>{1, 7, 1})) << "by layer; |-7|; 300 cut to 256, by layer";
    EXPECT_EQ(materials(1), (std::vector<long>{5})) << "a switched-off layer is drawn in its colour";
    EXPECT_EQ(materials(2), (std::vector<long>{0, 3})) << "the unknown layer's colour is 0";
    EXPECT_EQ(s->materials[0].diffuse, (grVec4{1, 1, 1, 1}));
    EXPECT_EQ(s->lights.size(), 1u);
    // Only the six lines count toward the totals, two points each, which gives 12 points.
    EXPECT_EQ(g_log, "3 entities, 6 primitives, 12 points\n");
}

TEST_F(LoaderTest, DxfPolylines)
{
    // A fold: two triangles at a right angle sharing the edge from vertex 1 to 2.
    Groups fold = {{0, "POLYLINE"}, {8, "M"}, {62, "2"}, {70, "64"}};
    // Face 1 2 3 lies in z = 0 with normal (0,0,1). Face 1 4 2 lies in y = 0 with normal (0,1,0),
    // as the flat checks below expect.
    for (const V3& v : {V3{0, 0, 0}, V3{1, 0, 0}, V3{0, 1, 0}, V3{0, 0, 1}})
        fold.insert(fold.end(), {{0, "VERTEX"}, {10, std::to_string(v[0])}, {20, std::to_string(v[1])},
                                 {30, std::to_string(v[2])}, {70, "192"}});
    // Only f[0], f[2] and f[4] are read, so this works only for one-digit vertex numbers.
    for (const char* f : {"1 2 3", "1 4 2", "1 2 9"})  // the last names a vertex the mesh lacks
        fold.insert(fold.end(), {{0, "VERTEX"}, {70, "128"}, {71, std::string(1, f[0])},
                                 {72, std::string(1, f[2])}, {73, std::string(1, f[4])}});
    fold.push_back({0, "SEQEND"});
    // Flags 1 without 64, a single vertex and no faces: the non-mesh polyline that yields the
    // fourth, empty primitive.
    const Groups outline = {{0, "POLYLINE"}, {8, "M"}, {70, "1"}, {0, "VERTEX"}, {10, "5"}, {0, "SEQEND"}};
    const std::string path = File(DxfFile(Join({fold, outline})));

    grScenePtr flat = ReadDxf(path.c_str(), 0, 0, 0);
    ASSERT_TRUE(flat);
    // Layer M is not in the table, so both polylines land in the one entity: three face
    // primitives, then the outline.
    const auto& prims = flat->entities[0].primitives;
    ASSERT_EQ(prims.size(), 4u);
    EXPECT_EQ(NormalOf(prims[0].points[0]), (V3{0, 0, 1}));
    EXPECT_EQ(NormalOf(prims[1].points[2]), (V3{0, 1, 0}));
    // The polyline's group 62 of 2 selects material 2 for its faces, instead of the unknown
    // layer's 0.
    EXPECT_EQ(prims[0].points[0].material, &flat->materials[2]) << "the polyline's colour";
    EXPECT_EQ(prims[2].type, GR_NONE) << "a face naming a missing vertex";
    EXPECT_TRUE(prims[2].points.empty());
    EXPECT_EQ(prims[3].type, GR_NONE) << "a 2D polyline draws nothing";
    EXPECT_TRUE(prims[3].points.empty());

    grScenePtr smooth = ReadDxf(path.c_str(), 0, 1, 0);
    ASSERT_TRUE(smooth);
    const auto& sp = smooth->entities[0].primitives;
    // The mean of (0,0,1) and (0,1,0), normalised, is (0, h, h) with h ≈ 0.7071; EXPECT_EQ
    // compares floats exactly.
    const float h = std::sqrt(0.5f);
    for (int shared : {0, 1})  // vertices 1 and 2 belong to both faces: the mean of their normals
        EXPECT_EQ(NormalOf(sp[0].points[static_cast<size_t>(shared)]), (V3{0, h, h}));
    EXPECT_EQ(NormalOf(sp[0].points[2]), (V3{0, 0, 1})) << "a vertex of one face keeps its face's normal";
    EXPECT_EQ(NormalOf(sp[1].points[1]), (V3{0, 1, 0}));
}

TEST_F(LoaderTest, DxfFileShapes)
{
    // Comments and sections that are passed over, CR LF line ends, and a
    // line longer than 256 characters, cut there.
    std::string text = Dxf({{999, std::string(1000, 'x')},
                            {0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
                            {0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {0, "LINE"}, {0, "ENDBLK"}, {0, "ENDSEC"},
                            {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}, {0, "LTYPE"}, {2, "DASH"},
                            {0, "ENDTAB"}, {0, "ENDSEC"},
                            {0, "SECTION"}, {2, "OBJECTS"}, {0, "DICTIONARY"}, {0, "ENDSEC"},
                            {0, "SECTION"}, {2, "ENTITIES"}, {0, "POINT"}, {10, "2.5"}, {20, "-1e2"}, {0, "ENDSEC"},
                            {0, "EOF"}});
    // Turns every "\n" into "\r\n", so both copies must give the same scene.
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& t : {text, crlf}) {
        grScenePtr s = ReadDxf(File(t).c_str(), 0, 0, 0);
        ASSERT_TRUE(s);
        ASSERT_EQ(s->numEntities(), 1) << "the block's line is not drawn";
        // "-1e2" must parse as -100, and the z that is never given stays 0.
        EXPECT_EQ(Positions(s->entities[0].primitives[0]), (std::vector<V3>{{2.5f, -100, 0}}));
    }
}

TEST_F(LoaderTest, MalformedDxfGivesNoScene)
{
    // The baseline proves that the cases below fail because of their defect and not because of the
    // wrapper.
    const std::string good = DxfFile(Corners("LINE", {P1, P2}));
    ASSERT_TRUE(ReadDxf(File(good).c_str(), 0, 0, 0));
    // "no EOF" ends just before the final "0\nEOF" group. "cut inside a group" keeps its code line
    // "0" but not the value that should follow.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no EOF", good.substr(0, good.find("0\nEOF"))},
        {"cut inside a group", good.substr(0, good.find("EOF"))},
        {"a code that is no number", "zero\nSECTION\n0\nEOF\n"},
        {"a coordinate that is no number", DxfFile({{0, "POINT"}, {10, "east"}})},
        {"an int beyond its range", DxfFile({{0, "POINT"}, {62, "99999999999"}})},
        {"a polyline without SEQEND", DxfFile({{0, "POLYLINE"}, {70, "64"}, {0, "VERTEX"}})},
        {"a section without its end", Dxf({{0, "SECTION"}, {2, "HEADER"}, {0, "EOF"}})},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that each failure must produce its own report; the check asks
        // only that some text appears, not what it says.
        g_log.clear();
        EXPECT_FALSE(ReadDxf(File(c.text).c_str(), 0, 0, 0)) << c.what;
        EXPECT_NE(g_log, "") << c.what << ": reported";
    }
    // A path that was never written; only the missing scene is checked here.
    EXPECT_FALSE(ReadDxf((dir / "missing.dxf").c_str(), 0, 0, 0));
}

TEST(DxfMaterials, ColourIndex)
{
    // Indexes up to 256 are read below, so the table must have at least 257 entries.
    std::vector<grMaterial> m(kDxfMaterials);
    CreateMaterials(m.data());
    struct Case {
        int index;
        grVec4 rgba;
    } cases[] = {
        {0, {1, 1, 1, 1}},           {1, {1, 0, 0, 1}},         {5, {0, 0, 1, 1}},
        {7, {0.01f, 0.01f, 0.01f, 1}}, {9, {0.75f, 0.75f, 0.75f, 1}},
        {10, {1, 0, 0, 1}},          {11, {1, 0.5f, 0.5f, 1}},  {12, {0.65f, 0, 0, 0.65f}},
        {13, {0.65f, 0.325f, 0.325f, 0.65f}}, {19, {0.15f, 0.075f, 0.075f, 0.15f}},
        {60, {0.7f, 1, 0, 1}},       {241, {1, 0.5f, 0.625f, 1}},
        {250, {0.01f, 0.01f, 0.01f, 1}}, {255, {0.7f, 0.7f, 0.7f, 1}}, {256, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const grMaterial& mat = m[static_cast<size_t>(c.index)];
        // Diffuse is compared within 1e-6, while color, ambient and specular must equal it
        // exactly.
        for (size_t i = 0; i < 4; i++) {
            EXPECT_NEAR(mat.diffuse[i], c.rgba[i], 1e-6) << "colour " << c.index;
            EXPECT_EQ(mat.color[i], mat.diffuse[i]);
            EXPECT_EQ(mat.ambient[i], mat.diffuse[i]);
            EXPECT_EQ(mat.specular[i], mat.diffuse[i]);
        }
        EXPECT_EQ(mat.emission, (grVec4{0, 0, 0, 1}));
    }
}

// Builds the 101 polygon references for the oversized-entity case.
std::string Repeat(const std::string& s, int times)
{
    std::string out;
    for (int i = 0; i < times; i++)
        out += s;
    return out;
}

// Four points of a unit square, its four edges, and what follows.
const std::string kSquare = "0 0 0  1 0 0  1 1 0  0 1 0\n0 1  2 1  2 3  3 0\n";

TEST_F(LoaderTest, JnDPolygons)
{
    // JnDv2: edge count, then colour; JnDv1 the other way round, so the same
    // line "4 2 0 1 2 3" is a green square in one and a cyan two-edge
    // polygon followed by the start of the next in the other.
    grScenePtr v2 = ReadJnDv2(File("4 4 2 2\n" + kSquare + "4 2 0 1 2 3\n3 7 1 2 3\n1 0\n2 1 0\n").c_str());
    ASSERT_TRUE(v2);
    ASSERT_EQ(v2->numEntities(), 2);
    const grPrimitive& square = v2->entities[0].primitives.at(0);
    EXPECT_EQ(square.type, GR_POLYGON);
    // The square's points are expected to start at point 1 and end at point 0.
    EXPECT_EQ(Positions(square), (std::vector<V3>{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
    for (const grPoint& p : square.points) {
        EXPECT_EQ(NormalOf(p), (V3{0, 0, 1}));
        EXPECT_EQ(p.material, &v2->materials[2]);
    }
    EXPECT_EQ(v2->materials[2].diffuse, (grVec4{0, 1, 0, 1}));
    EXPECT_EQ(v2->materials[7].diffuse, (grVec4{0.1f, 0.1f, 0.1f, 1}));
    ASSERT_EQ(v2->entities[1].primitives.size(), 2u) << "the second entity: polygons 1 and 0";
    EXPECT_EQ(v2->entities[1].primitives[0].points[0].material, &v2->materials[7]);
    // Edges 1, 2 and 3 are (2,1), (2,3) and (3,0), so their ends do not chain; the polygon is
    // still kept and only reported.
    EXPECT_EQ(g_log, "Polygon 1: its edges do not join\n") << "edges 1 2 3 do not close";

    // The JnDv1 header has no entity count and all polygons form one entity. Reading colour first
    // turns "4 2 0 1 2 3 0 1 2" into colour 4 with edges 0 1, then colour 2 with edges 0 1 2.
    grScenePtr v1 = ReadJnDv1(File("4 4 2\n" + kSquare + "4 2 0 1 2 3 0 1 2\n").c_str());
    ASSERT_TRUE(v1);
    ASSERT_EQ(v1->numEntities(), 1);
    const auto& prims = v1->entities[0].primitives;
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].points.size(), 2u);
    EXPECT_EQ(prims[0].points[0].material, &v1->materials[4]);
    EXPECT_EQ(prims[1].points.size(), 3u) << "colour 2, three edges 0 1 2";
    EXPECT_EQ(prims[1].points[0].material, &v1->materials[2]);
}

TEST_F(LoaderTest, MalformedJnDGivesNoScene)
{
    // The smallest valid file under the same layout: one square of colour 0 and one entity holding
    // it. The cases below each change one part of it.
    ASSERT_TRUE(ReadJnDv2(File("4 4 1 1\n" + kSquare + "4 0 0 1 2 3\n1 0\n").c_str()));
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"a billion points claimed", "1000000000 0 0 0\n1 2 3\n"},
        {"counts that are no numbers", "four 4 1 1\n"},
        {"a count beyond int", "4 4 1 99999999999\n" + kSquare},
        {"a negative count", "4 4 -1 1\n" + kSquare},
        {"an edge to a missing point", "4 1 0 0\n0 0 0 1 0 0 1 1 0 0 1 0\n0 4\n"},
        {"a polygon of eleven edges", "4 4 1 0\n" + kSquare + "11 0 0 1 2 3 0 1 2 3 0 1 2\n"},
        {"a polygon of a missing edge", "4 4 1 0\n" + kSquare + "1 0 4\n"},
        {"a colour beyond the eight", "4 4 1 0\n" + kSquare + "1 8 0\n"},
        {"an entity of 101 polygons", "4 4 1 1\n" + kSquare + "1 0 0\n101" + Repeat(" 0", 101)},
        {"an entity of a missing polygon", "4 4 1 1\n" + kSquare + "1 0 0\n1 1\n"},
        {"cut short", "4 4 1 1\n" + kSquare + "4 0 0 1"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ReadJnDv2(File(c.text).c_str())) << c.what;
    // Colour 9 in the JnDv1 order, where the colour comes first.
    EXPECT_FALSE(ReadJnDv1(File("4 4 1\n" + kSquare + "9 1 0\n").c_str())) << "JnDv1 colour beyond the eight";
    EXPECT_FALSE(ReadJnDv1((dir / "missing.dat").c_str()));
}

TEST(Pyramid, SixTrianglesInFiveColours)
{
    // 18 points make six triangles; only a few points, normals and one material are checked here.
    grScenePtr s = CreatePyramid();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->numEntities(), 1);
    ASSERT_EQ(s->lights.size(), 1u);
    ASSERT_EQ(s->materials.size(), 5u);
    const grPrimitive& p = s->entities[0].primitives.at(0);
    EXPECT_EQ(p.type, GR_TRIANGLES);
    ASSERT_EQ(p.points.size(), 18u);
    EXPECT_EQ(Positions(p)[1], (V3{-1, -1, 1})) << "front left";
    EXPECT_EQ(p.points[1].material, &s->materials[1]);
    EXPECT_EQ(p.points[5].material, &s->materials[4]) << "back right";
    // The normal is compared exactly with 0.707f, not with sqrt(0.5).
    EXPECT_EQ(NormalOf(p.points[3]), (V3{0.707f, 0.707f, 0}));
    EXPECT_EQ(NormalOf(p.points[17]), (V3{0, -1, 0}));
    EXPECT_EQ(s->materials[3].diffuse, (grVec4{1, 0, 1, 1}));
}

}  // namespace
