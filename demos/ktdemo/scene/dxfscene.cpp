// SPDX-License-Identifier: MIT
// The second stage of DXF reading: one scene entity per layer that holds
// entities, one primitive per drawing entity or polyface face, coloured by
// the DXF colour index.
#include <climits>
#include <cstdlib>
#include <new>
#include <string_view>
#include <unordered_map>

#include "dxf.h"
#include "loaders.h"
#include "scenelog.h"

namespace {

// How the corners P1..P4 of an entity become a primitive.
enum class Normal { Fixed, P3xP2, P2xP3 };  // (0, 0, -1), (P3-P1)x(P2-P1), (P2-P1)x(P3-P1)
// Describes how an entity becomes a primitive. count is how many corners are used, and order lists
// which of P1..P4 is emitted at each step. reversed is used instead of order when the reverse
// switch is set, and normal picks the normal rule.
struct Shape {
    int type;
    size_t count;
    int order[4], reversed[4];
    Normal normal;
};
constexpr Shape kLine{GR_LINES, 2, {0, 1}, {1, 0}, Normal::Fixed};
constexpr Shape kPoint{GR_POINTS, 1, {0}, {0}, Normal::Fixed};
// A trace quad is emitted as P1, P3, P2, P4, or as P1..P4 in order when reversed.
constexpr Shape kTraceTri{GR_LINE_LOOP, 3, {0, 1, 2}, {0, 2, 1}, Normal::P3xP2};
constexpr Shape kTraceQuad{GR_LINE_LOOP, 4, {0, 2, 1, 3}, {0, 1, 2, 3}, Normal::P3xP2};
constexpr Shape kSolidTri{GR_TRIANGLES, 3, {0, 1, 2}, {0, 2, 1}, Normal::P2xP3};
// Both orders of a solid quad are the same, P1, P2, P4, P3, so the reverse switch does not change
// it.
constexpr Shape kSolidQuad{GR_QUADS, 4, {0, 1, 3, 2}, {0, 1, 3, 2}, Normal::P2xP3};
constexpr Shape kFaceTri{GR_TRIANGLES, 3, {0, 2, 1}, {0, 1, 2}, Normal::P3xP2};
constexpr Shape kFaceQuad{GR_QUADS, 4, {0, 3, 2, 1}, {0, 1, 2, 3}, Normal::P3xP2};
// Polyface faces, with V1..V4 as the corners.
constexpr Shape kMeshTri{GR_TRIANGLES, 3, {0, 1, 2}, {0, 2, 1}, Normal::Fixed};
constexpr Shape kMeshQuad{GR_QUADS, 4, {0, 1, 2, 3}, {0, 3, 2, 1}, Normal::Fixed};

struct Switches {
    int invert, smooth, reverse;
};

// A four-corner entity counts as a triangle when P3 and P4 are exactly equal in all three
// coordinates. Lines and points ignore this test. Polylines never reach this function, because
// LayerEntity handles them.
const Shape& ShapeOf(const DxfEntity& e)
{
    const bool triangle = e.corner[2][0] == e.corner[3][0] && e.corner[2][1] == e.corner[3][1] &&
                          e.corner[2][2] == e.corner[3][2];
    switch (e.kind) {
    case DxfKind::Line: return kLine;
    case DxfKind::Point: return kPoint;
    case DxfKind::Trace: return triangle ? kTraceTri : kTraceQuad;
    case DxfKind::Solid: return triangle ? kSolidTri : kSolidQuad;
    default: return triangle ? kFaceTri : kFaceQuad;
    }
}

// Bit 64 of a polyline's flags selects the polyface mesh path.
bool IsPolyface(const DxfEntity& e)
{
    return e.kind == DxfKind::Polyline && (e.flags & 64);
}

// Maps any colour number into 0..256 so it can index the materials. For example, -5 becomes 5 and
// 300 becomes 256. INT_MIN is sent straight to 256 because negating it would overflow.
int ClampColour(int colour)
{
    if (colour < 0)
        colour = colour == INT_MIN ? 256 : -colour;
    return colour > 256 ? 256 : colour;
}

void Sub(QRV_Vector out, const float* a, const float* b)
{
    out[0] = a[0] - b[0], out[1] = a[1] - b[1], out[2] = a[2] - b[2];
}

// normalise((b - a) x (c - a))
void FaceNormal(QRV_Vector n, const float* a, const float* b, const float* c)
{
    QRV_Vector u, v;
    Sub(u, b, a);
    Sub(v, c, a);
    QRV_CrossProduct(n, u, v);
    QRV_NormalizeVector(n, n);
}

// The normal gets a w of 1 so it fills a grVec4, like the position.
grPoint MakePoint(const float* position, const float* normal, const grMaterial* m)
{
    grPoint p;
    p.position = {position[0], position[1], position[2], 1.0f};
    p.normal = {normal[0], normal[1], normal[2], 1.0f};
    p.material = m;
    return p;
}

// corners and normals are indexed through the shape's order, or through reversed when reverse is
// nonzero. Only the first shape.count entries of that order are read.
void FillPrimitive(grPrimitive& prim, const Shape& shape, const float* const corners[4], const float* const normals[4],
                   const grMaterial* m, int reverse)
{
    prim.type = shape.type;
    prim.points.reserve(shape.count);
    for (size_t k = 0; k < shape.count; k++) {
        const int c = reverse ? shape.reversed[k] : shape.order[k];
        prim.points.push_back(MakePoint(corners[c], normals[c], m));
    }
}

void EntityPrimitive(grPrimitive& prim, const DxfEntity& e, const grMaterial* m, const Switches& s)
{
    const Shape& shape = ShapeOf(e);
    // Normal::Fixed keeps this (0, 0, -1).
    QRV_Vector n = {0, 0, -1};
    // Passing P1, P3, P2 gives (P3 - P1) x (P2 - P1), and passing P1, P2, P3 gives the opposite
    // orientation.
    if (shape.normal == Normal::P3xP2)
        FaceNormal(n, e.corner[0], e.corner[2], e.corner[1]);
    else if (shape.normal == Normal::P2xP3)
        FaceNormal(n, e.corner[0], e.corner[1], e.corner[2]);
    // Inverting happens after the rule is applied, so a fixed normal also flips to (0, 0, 1).
    if (s.invert)
        n[0] = -n[0], n[1] = -n[1], n[2] = -n[2];
    // P4 is passed for triangles too, but a count of 3 never reads it.
    const float* corners[4] = {e.corner[0], e.corner[1], e.corner[2], e.corner[3]};
    const float* normals[4] = {n, n, n, n};
    FillPrimitive(prim, shape, corners, normals, m, s.reverse);
}

// A polyface mesh's faces: vertex numbers checked against the vertex list
// (a face that names a vertex the mesh lacks stays an empty primitive), face
// normals, and each used vertex's normal as the mean of its faces' normals.
struct Face {
    // valid is false when any used vertex number is out of range. v holds zero-based vertex
    // indices, and quad is set when the fourth number is nonzero.
    bool valid = false;
    size_t v[4] = {0, 0, 0, 0};
    bool quad = false;
    QRV_Vector normal = {0, 0, 0};
};

void MeshPrimitives(std::vector<grPrimitive>& out, const DxfEntity& mesh, const grMaterial* m, const Switches& s)
{
    const size_t nv = mesh.vertices.size();
    std::vector<Face> faces(mesh.faces.size());
    std::vector<std::array<float, 3>> sums(nv, {0, 0, 0});
    std::vector<int> uses(nv, 0);
    for (size_t f = 0; f < faces.size(); f++) {
        Face& face = faces[f];
        // Negative vertex numbers are used by their absolute value. Taking the absolute value in
        // long long avoids overflow for INT_MIN.
        long long number[4];
        for (size_t k = 0; k < 4; k++)
            number[k] = std::llabs(mesh.faces[f].index[k]);
        // A face with numbers 1, 2, 3, 0 is a triangle, while 1, 2, 3, 4 is a quad.
        face.quad = number[3] != 0;
        face.valid = true;
        for (size_t k = 0; k < (face.quad ? 4u : 3u); k++) {
            // Each used number must lie in 1..nv. Once one fails, valid stays false and the
            // remaining indices are set to 0.
            face.valid = face.valid && number[k] >= 1 && static_cast<size_t>(number[k]) <= nv;
            face.v[k] = face.valid ? static_cast<size_t>(number[k] - 1) : 0;
        }
        if (!face.valid)
            continue;
        const float *v1 = mesh.vertices[face.v[0]].point, *v2 = mesh.vertices[face.v[1]].point,
                    *v3 = mesh.vertices[face.v[2]].point;
        // Swapping the second and third vertex reverses the cross product, which flips the face
        // normal.
        if (s.invert)
            FaceNormal(face.normal, v1, v3, v2);
        else
            FaceNormal(face.normal, v1, v2, v3);
        // A quad's normal comes from its first three vertices but is added to all four.
        for (size_t k = 0; k < (face.quad ? 4u : 3u); k++) {
            for (size_t c = 0; c < 3; c++)
                sums[face.v[k]][c] += face.normal[c];
            uses[face.v[k]]++;
        }
    }
    // Vertices that no valid face uses keep the normal (0, 1, 0).
    std::vector<std::array<float, 3>> vertexNormals(nv, {0, 1, 0});
    for (size_t i = 0; i < nv; i++)
        if (uses[i] > 0) {
            QRV_Vector mean = {sums[i][0] / uses[i], sums[i][1] / uses[i], sums[i][2] / uses[i]};
            QRV_NormalizeVector(vertexNormals[i].data(), mean);
        }
    for (const Face& face : faces) {
        // An invalid face still adds an empty primitive, so the primitive count matches the count
        // reserved in LayerEntity.
        grPrimitive& prim = out.emplace_back();
        if (!face.valid)
            continue;
        const float* corners[4];
        const float* normals[4];
        // For a triangle, v[3] is 0, so corners[3] names vertex 0 and is never read. A valid
        // triangle implies nv is at least 1.
        for (size_t k = 0; k < 4; k++) {
            const size_t v = face.v[k];
            corners[k] = mesh.vertices[v].point;
            normals[k] = s.smooth ? vertexNormals[v].data() : face.normal;
        }
        FillPrimitive(prim, face.quad ? kMeshQuad : kMeshTri, corners, normals, m, s.reverse);
    }
}

// Counts the primitives first, one per polyface face and one per other entity, so the vector is
// sized once.
void LayerEntity(grEntity& out, const DxfLayer& layer, const DxfLists& lists, const grScene& scene,
                 const Switches& s)
{
    const int layerColour = ClampColour(layer.colour);
    size_t count = 0;
    for (size_t i : layer.entities) {
        const DxfEntity& e = lists.entities[i];
        count += IsPolyface(e) ? e.faces.size() : 1;
    }
    out.primitives.reserve(count);
    for (size_t i : layer.entities) {
        const DxfEntity& e = lists.entities[i];
        const int colour = ClampColour(e.colour);
        // Colour 256 takes the layer's colour, which is clamped too. A layer colour of 256 then
        // also gives material 256.
        const grMaterial* m = &scene.materials[static_cast<size_t>(colour == 256 ? layerColour : colour)];
        if (IsPolyface(e))
            MeshPrimitives(out.primitives, e, m, s);
        else if (e.kind == DxfKind::Polyline)
            out.primitives.emplace_back();  // a 2D polyline: nothing to draw
        else
            EntityPrimitive(out.primitives.emplace_back(), e, m, s);
    }
}

// A fallback layer is appended before the map is built. The string_view keys point into the layer
// names, so they stay valid only because lists.layers is not resized afterwards.
grScenePtr BuildScene(DxfLists& lists, const Switches& s)
{
    // Entities go to the first layer of their name, or to a last "Unknown".
    lists.layers.emplace_back();
    std::unordered_map<std::string_view, size_t> byName;
    // Filling the map from the last layer to the first lets the first layer of a repeated name
    // win. An entity whose layer name is not found goes to the appended last layer.
    for (size_t i = lists.layers.size(); i-- > 0;)
        byName[lists.layers[i].name] = i;
    for (size_t i = 0; i < lists.entities.size(); i++) {
        auto found = byName.find(lists.entities[i].layer);
        lists.layers[found != byName.end() ? found->second : lists.layers.size() - 1].entities.push_back(i);
    }
    // Only layers that hold entities become scene entities. The loop below skips empty layers in
    // the same way, so next stays below used.
    int used = 0;
    for (const DxfLayer& layer : lists.layers)
        used += !layer.entities.empty();

    grScenePtr scene = grNewScene(1, used, kDxfMaterials);
    if (!scene)
        return nullptr;
    // The materials are filled before LayerEntity takes pointers into them.
    CreateMaterials(scene->materials.data());
    size_t next = 0, primitives = 0, points = 0;
    for (const DxfLayer& layer : lists.layers) {
        if (layer.entities.empty())
            continue;
        grEntity& e = scene->entities[next++];
        LayerEntity(e, layer, lists, *scene, s);
        primitives += e.primitives.size();
        for (const grPrimitive& p : e.primitives)
            points += p.points.size();
    }
    grLogf("%d entities, %zu primitives, %zu points\n", used, primitives, points);
    return scene;
}

}  // namespace

grScenePtr ReadDxf(const char* fileName, int invertNormals, int smoothNormals, int reverseOrder)
{
    // A std::bad_alloc from either stage gives a null scene instead of escaping. A failed parse
    // also returns null.
    try {
        DxfLists lists;
        if (!ParseDxf(fileName, lists)) {
            grLogf("Unable to read the DXF file %s\n", fileName);
            return nullptr;
        }
        // The switches are passed in the order invert, smooth, reverse, matching the fields of
        // Switches.
        return BuildScene(lists, {invertNormals, smoothNormals, reverseOrder});
    } catch (const std::bad_alloc&) {
        grLogf("Out of memory reading the DXF file %s\n", fileName);
        return nullptr;
    }
}
