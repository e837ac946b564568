// SPDX-License-Identifier: MIT
// JnDv1 and JnDv2 files: points, edges between them, polygons made of edges
// and, in JnDv2, entities made of polygons; all numbers separated by white
// space, indices from 0.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "loaders.h"
#include "scenelog.h"

namespace {

// Reads a JnD file into memory whole and parses it into plain arrays with the V1 or V2 reader. It
// then turns each polygon into one GR_POLYGON primitive of a new scene. ReadJnD drives the order:
// ReadText, the reader, DeriveVertices for each polygon, grNewScene with one light and eight
// materials, then PolygonPrimitive for each polygon of each entity. Every index is range-checked
// while parsing, so the later steps index without checks. A failure at any step gives no scene,
// and a polygon with more edges than this fails the whole file.
constexpr int kMaxPolygonEdges = 10;
constexpr int kMaxEntityPolygons = 100;

// White, red, green, blue, cyan, yellow, magenta, dark grey.
constexpr grVec4 kColours[8] = {
    {1, 1, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
    {0, 1, 1, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}, {0.1f, 0.1f, 0.1f, 1},
};

// colour picks one of the eight materials; vertices holds one point index per edge, and
// DeriveVertices fills it only after parsing.
struct Polygon {
    int colour = 0;
    std::vector<int> edges;
    std::vector<int> vertices;  // derived from the edges
};

// What DatReadScene gathers from a file.
struct DatArrays {
    std::vector<std::array<float, 3>> points;
    std::vector<std::array<int, 2>> edges;
    std::vector<Polygon> polygons;
    std::vector<std::vector<int>> entities;  // polygon indices
};

// Numbers read one after another, as scanf reads them.
class Numbers {
public:
    // p_ points into text's buffer, so text must outlive this object and stay unchanged while
    // numbers are read.
    explicit Numbers(const std::string& text) : p_(text.c_str()) {}
    bool Int(int& out)
    {
        char* end;
        errno = 0;
        const long v = strtol(p_, &end, 10);
        // strtol skips leading white space, so any spacing or line breaks separate numbers; no
        // digits, or a value outside int, fail without moving p_.
        if (end == p_ || errno == ERANGE || v < INT_MIN || v > INT_MAX)
            return false;
        p_ = end;
        out = static_cast<int>(v);
        return true;
    }
    bool Float(float& out)
    {
        char* end;
        out = strtof(p_, &end);
        if (end == p_)
            return false;
        p_ = end;
        return true;
    }
    // A count or index: 0 <= value < limit.
    bool Index(int& out, size_t limit) { return Int(out) && out >= 0 && static_cast<size_t>(out) < limit; }

private:
    const char* p_;
};

bool ReadText(const char* fileName, std::string& text)
{
    FILE* f = fopen(fileName, "r");
    if (!f)
        return false;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    const bool ok = !ferror(f);
    fclose(f);
    return ok;
}

// The counts come first; the arrays grow as items are read, so a count the
// file cannot back up fails at the file's end instead of allocating for it.
bool ReadPointsAndEdges(Numbers& in, DatArrays& a, int numPoints, int numEdges)
{
    // Negative counts would skip the loops and pass, so they fail here instead.
    if (numPoints < 0 || numEdges < 0)
        return false;
    for (int i = 0; i < numPoints; i++) {
        auto& p = a.points.emplace_back();
        if (!in.Float(p[0]) || !in.Float(p[1]) || !in.Float(p[2]))
            return false;
    }
    for (int i = 0; i < numEdges; i++) {
        auto& e = a.edges.emplace_back();
        if (!in.Index(e[0], a.points.size()) || !in.Index(e[1], a.points.size()))
            return false;
    }
    return true;
}

bool ReadPolygonEdges(Numbers& in, const DatArrays& a, Polygon& poly, int count)
{
    // Bounding count before the resize keeps a large number in the file from allocating.
    if (count < 0 || count > kMaxPolygonEdges)
        return false;
    poly.edges.resize(static_cast<size_t>(count));
    for (int& e : poly.edges)
        if (!in.Index(e, a.edges.size()))
            return false;
    // The colour, read by the caller, is checked last against the eight materials.
    return poly.colour >= 0 && poly.colour < 8;
}

// The vertex at the start of each edge, found as the end it shares with
// the next edge.
void DeriveVertices(const DatArrays& a, Polygon& poly, size_t number)
{
    const size_t n = poly.edges.size();
    poly.vertices.resize(n);
    for (size_t k = 0; k < n; k++) {
        const auto& e = a.edges[static_cast<size_t>(poly.edges[k])];
        const auto& f = a.edges[static_cast<size_t>(poly.edges[(k + 1) % n])];
        // Example: edges (0,1), (1,2), (2,0) give vertices 1, 2, 0; for (0,1) followed by (1,2),
        // e[0] = 0 is not in f, so e[1] = 1 is taken. The modulo pairs the last edge with the
        // first.
        if (e[0] == f[0] || e[0] == f[1]) {
            poly.vertices[k] = e[0];
        } else {
            // Edges that do not join are only logged, not rejected, and e[1] is still used.
            if (e[1] != f[0] && e[1] != f[1])
                grLogf("Polygon %zu: its edges do not join\n", number);
            poly.vertices[k] = e[1];
        }
    }
}

// Layout: point, edge and polygon counts; x y z per point; two point indices per edge; then per
// polygon its colour, its edge count and its edge indices. Returns 1, or 0 on any failure.
int DatReadSceneV1(const std::string& text, DatArrays& a)
{
    Numbers in(text);
    int numPoints, numEdges, numPolygons;
    if (!in.Int(numPoints) || !in.Int(numEdges) || !in.Int(numPolygons) ||
        !ReadPointsAndEdges(in, a, numPoints, numEdges) || numPolygons < 0)
        return 0;
    for (int i = 0; i < numPolygons; i++) {
        Polygon& poly = a.polygons.emplace_back();
        int count;
        if (!in.Int(poly.colour) || !in.Int(count) || !ReadPolygonEdges(in, a, poly, count))
            return 0;
    }
    // One entity of every polygon.
    auto& all = a.entities.emplace_back(a.polygons.size());
    for (size_t i = 0; i < all.size(); i++)
        all[i] = static_cast<int>(i);
    return 1;
}

// Layout: counts of points, edges, polygons and entities; points and edges as in V1; per polygon
// its edge count before its colour, the reverse of V1; per entity a polygon count and that many
// polygon indices.
int DatReadSceneV2(const std::string& text, DatArrays& a)
{
    Numbers in(text);
    int numPoints, numEdges, numPolygons, numEntities;
    if (!in.Int(numPoints) || !in.Int(numEdges) || !in.Int(numPolygons) || !in.Int(numEntities) ||
        !ReadPointsAndEdges(in, a, numPoints, numEdges))
        return 0;
    if (numPolygons < 0 || numEntities < 0)
        return 0;
    for (int i = 0; i < numPolygons; i++) {
        Polygon& poly = a.polygons.emplace_back();
        int count;
        if (!in.Int(count) || !in.Int(poly.colour) || !ReadPolygonEdges(in, a, poly, count))
            return 0;
    }
    for (int i = 0; i < numEntities; i++) {
        auto& entity = a.entities.emplace_back();
        int count;
        if (!in.Int(count) || count < 0 || count > kMaxEntityPolygons)
            return 0;
        entity.resize(static_cast<size_t>(count));
        for (int& p : entity)
            if (!in.Index(p, a.polygons.size()))
                return 0;
    }
    return 1;
}

// Each polygon a primitive of type polygon, its normal at vertex k from the
// next two vertices.
void PolygonPrimitive(grPrimitive& prim, const DatArrays& a, const Polygon& poly, const grScene& scene)
{
    prim.type = GR_POLYGON;
    const size_t n = poly.vertices.size();
    prim.points.resize(n);
    auto position = [&](size_t k) { return a.points[static_cast<size_t>(poly.vertices[k % n])].data(); };
    for (size_t k = 0; k < n; k++) {
        // The normal at vertex k is the cross product of the edges to vertices k + 1 and k + 2,
        // taken modulo n; for a triangle, vertex 2 uses vertices 0 and 1. The vertex order sets
        // which way it points.
        const float *v0 = position(k), *v1 = position(k + 1), *v2 = position(k + 2);
        QRV_Vector u = {v1[0] - v0[0], v1[1] - v0[1], v1[2] - v0[2]};
        QRV_Vector w = {v2[0] - v0[0], v2[1] - v0[1], v2[2] - v0[2]};
        QRV_Vector normal;
        QRV_CrossProduct(normal, u, w);
        QRV_NormalizeVector(normal, normal);
        grPoint& pt = prim.points[k];
        pt.position = {v0[0], v0[1], v0[2], 1.0f};
        pt.normal = {normal[0], normal[1], normal[2], 1.0f};
        // This pointer stays valid only while scene.materials is not resized.
        pt.material = &scene.materials[static_cast<size_t>(poly.colour)];
    }
}

grScenePtr ReadJnD(const char* fileName, int (*datReadScene)(const std::string&, DatArrays&), const char* format)
{
    try {
        std::string text;
        if (!ReadText(fileName, text)) {
            grLogf("Unable to open the %s file %s\n", format, fileName);
            return nullptr;
        }
        DatArrays a;
        if (!datReadScene(text, a)) {
            grLogf("The %s file %s is malformed\n", format, fileName);
            return nullptr;
        }
        for (size_t i = 0; i < a.polygons.size(); i++)
            DeriveVertices(a, a.polygons[i], i);
        // The eight materials exist before any point takes a pointer to one; a null scene here is
        // not logged.
        grScenePtr scene = grNewScene(1, static_cast<int>(a.entities.size()), 8);
        if (!scene)
            return nullptr;
        for (size_t i = 0; i < 8; i++) {
            grMaterial& m = scene->materials[i];
            m.color = m.ambient = m.diffuse = m.specular = kColours[i];
        }
        for (size_t i = 0; i < a.entities.size(); i++) {
            auto& prims = scene->entities[i].primitives;
            prims.resize(a.entities[i].size());
            for (size_t k = 0; k < prims.size(); k++)
                PolygonPrimitive(prims[k], a, a.polygons[static_cast<size_t>(a.entities[i][k])], *scene);
        }
        return scene;
    } catch (const std::bad_alloc&) {
        grLogf("Out of memory reading the %s file %s\n", format, fileName);
        return nullptr;
    }
}

}  // namespace

// The two readers differ only in the parsing function given to ReadJnD.
grScenePtr ReadJnDv1(const char* fileName)
{
    return ReadJnD(fileName, DatReadSceneV1, "JnDv1");
}

grScenePtr ReadJnDv2(const char* fileName)
{
    return ReadJnD(fileName, DatReadSceneV2, "JnDv2");
}
