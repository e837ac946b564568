// SPDX-License-Identifier: MIT
// The scene ktdemo shows: lights, materials and entities, each entity a list
// of OpenGL primitives whose points refer to the scene's materials. Plain
// records and functions without a display; the renderer compiles them into
// display lists, the loaders fill them and the viewer moves them.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "qrvmath.h"

// Primitive types, numbered as the scene files and the drawing code know them.
enum : int {
    GR_NONE = 0,  // never drawn (a 2D polyline, say)
    GR_POINTS = 1,
    GR_LINES = 2,
    GR_LINE_STRIP = 3,
    GR_LINE_LOOP = 4,
    GR_POLYGON = 5,
    GR_TRIANGLES = 6,
    GR_TRIANGLE_STRIP = 7,
    GR_TRIANGLE_FAN = 8,
    GR_QUADS = 9,
    GR_QUAD_STRIP = 10,
    GR_NUM_TYPES = 11
};

using grVec4 = std::array<float, 4>;

struct grMaterial {
    int unused = 0;
    grVec4 color{1, 1, 1, 1};
    grVec4 ambient{1, 1, 1, 1};
    grVec4 diffuse{1, 1, 1, 1};
    grVec4 specular{0, 0, 0, 1};
    grVec4 emission{0, 0, 0, 1};
    float shininess = 0.0f;
};

struct grLight {
    grVec4 position{1, 1, 1, 1};
    grVec4 ambient{0.05f, 0.05f, 0.05f, 1};
    grVec4 diffuse{0.95f, 0.95f, 0.95f, 0.95f};
    grVec4 specular{0, 0, 0, 1};
};

struct grPoint {
    grVec4 position{0, 0, 0, 1};
    grVec4 normal{0, 0, 0, 1};
    const grMaterial* material = nullptr;  // one of the scene's materials
};

struct grPrimitive {
    int type = GR_NONE;
    std::vector<grPoint> points;
};

struct grEntity {
    std::vector<grPrimitive> primitives;
    grVec4 center{0, 0, 0, 1};  // of its extents, in its own coordinates
    float size = 0.0f;          // from center to maxCorner
    grVec4 minCorner{0, 0, 0, 1}, maxCorner{0, 0, 0, 1};
    QRV_Matrix initialMatrix;  // placement a reset returns to
    QRV_Matrix matrix;         // entity to world
    QRV_Matrix inverse;
    int displayList = -1;
    int selectionList = 0;
    int sorted = 0;
    std::array<int, GR_NUM_TYPES> typeCounts{};

    grEntity();
};

struct grScene {
    // Sized once by grNewScene: points keep pointers into materials.
    std::vector<grMaterial> materials;
    std::vector<grLight> lights;  // the drawing uses at most three
    std::vector<grEntity> entities;
    grVec4 center{0, 0, 0, 1};  // world coordinates
    float size = 0.0f;          // a bounding radius
    grVec4 minCorner{0, 0, 0, 1}, maxCorner{0, 0, 0, 1};
    QRV_Matrix initialView;  // the framing view
    QRV_Matrix viewInverse;
    QRV_Matrix view;    // world to eye
    QRV_Matrix camera;  // applied after view; stays the identity
    int selectionList = 0;

    grScene();
    int numEntities() const { return static_cast<int>(entities.size()); }
};

using grScenePtr = std::unique_ptr<grScene>;

// A scene with default lights, entities and materials; none when a count is
// negative or memory runs out.
grScenePtr grNewScene(int numLights, int numEntities, int numMaterials);

// Orders by type, then by the address of the first point's material: -1, 0, 1.
int grPrimitiveCompare(const grPrimitive& a, const grPrimitive& b);
// Sorts like primitives together (keeping the order when all are of one
// type) and counts them per type.
void grSortEntityPrimitives(grEntity& entity);

// Entity extents in entity coordinates, scene extents in world coordinates.
void grComputeExtents(grScene* scene);
// The view that puts the scene's centre in front of the eye at a distance
// that frames it; lowers *zNear and raises *zFar to fit the scene. The view
// itself changes only with setView.
void grComputeInitialView(grScene* scene, int width, int height, float fov, float* zNear, float* zFar,
                          int setView);

// The 24 segments of a corner-mark box: three of length len at each corner
// of the box, along its edges towards the inside. Every point takes min's w.
using grSegment = std::array<grVec4, 2>;
std::array<grSegment, 24> grSelectionSegments(const grVec4& min, const grVec4& max, float len);
