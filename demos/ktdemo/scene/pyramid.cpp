// SPDX-License-Identifier: MIT
// The scene shown when no file can be read: a four-sided pyramid in five
// colours.
#include "loaders.h"

namespace {

// Builds one entity holding a single GR_TRIANGLES primitive of 18 points: four side triangles
// meeting at kTop and two triangles covering the base. Each point carries its face's normal and
// its corner's material.
enum Corner { kTop, kFrontRight, kFrontLeft, kBackRight, kBackLeft };
constexpr float kCorners[5][3] = {{0, 1, 0}, {1, -1, 1}, {-1, -1, 1}, {1, -1, -1}, {-1, -1, -1}};
// Material of each point by its corner: red, green, blue, magenta, yellow.
constexpr int kCornerMaterial[5] = {0, 2, 1, 4, 3};
constexpr grVec4 kMaterials[5] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}};

// About half of root two, so the slanted normals are close to unit length; each face's normal is
// written out, not computed from its corners.
constexpr float kD = 0.707f;
struct Triangle {
    Corner corners[3];
    float normal[3];
};
constexpr Triangle kTriangles[6] = {
    {{kTop, kFrontLeft, kFrontRight}, {0, kD, kD}},   {{kTop, kFrontRight, kBackRight}, {kD, kD, 0}},
    {{kTop, kBackRight, kBackLeft}, {0, kD, -kD}},    {{kTop, kBackLeft, kFrontLeft}, {-kD, kD, 0}},
    {{kFrontRight, kFrontLeft, kBackLeft}, {0, -1, 0}}, {{kBackLeft, kBackRight, kFrontRight}, {0, -1, 0}},
};

}  // namespace

grScenePtr CreatePyramid()
{
    // One light, one entity and five materials, filled before any point takes a material's
    // address.
    grScenePtr scene = grNewScene(1, 1, 5);
    if (!scene)
        return nullptr;
    for (size_t i = 0; i < 5; i++) {
        grMaterial& m = scene->materials[i];
        m.color = m.ambient = m.diffuse = m.specular = kMaterials[i];
    }
    grPrimitive& prim = scene->entities[0].primitives.emplace_back();
    prim.type = GR_TRIANGLES;
    for (const Triangle& t : kTriangles)
        for (Corner c : t.corners) {
            grPoint& p = prim.points.emplace_back();
            p.position = {kCorners[c][0], kCorners[c][1], kCorners[c][2], 1.0f};
            p.normal = {t.normal[0], t.normal[1], t.normal[2], 1.0f};
            p.material = &scene->materials[static_cast<size_t>(kCornerMaterial[c])];
        }
    return scene;
}
