// SPDX-License-Identifier: MIT
// Extents of entities and scene, the view that frames the scene, and the
// corner marks that show a selected box.
#include <cmath>

#include "scene.h"

namespace {

constexpr float kFar = 1e12f;

struct Box {
    grVec4 min{kFar, kFar, kFar, kFar};
    grVec4 max{-kFar, -kFar, -kFar, -kFar};

    void Widen(const grVec4& p)
    {
        for (size_t i = 0; i < 4; i++) {
            min[i] = std::fmin(min[i], p[i]);
            max[i] = std::fmax(max[i], p[i]);
        }
    }
};

template <class Record>
void SetExtents(Record& r, const Box& box)
{
    r.minCorner = box.min;
    r.maxCorner = box.max;
    for (size_t i = 0; i < 4; i++)
        r.center[i] = (box.max[i] - box.min[i]) * 0.5f + box.min[i];
    QRV_Vector half = {box.max[0] - r.center[0], box.max[1] - r.center[1], box.max[2] - r.center[2]};
    r.size = QRV_VectorLength(half);
}

}  // namespace

void grComputeExtents(grScene* scene)
{
    if (!scene)
        return;
    Box sceneBox;
    for (grEntity& e : scene->entities) {
        Box box;
        for (const grPrimitive& prim : e.primitives)
            for (const grPoint& pt : prim.points) {
                box.Widen(pt.position);
                QRV_Vector world;
                QRV_Mult14x44(world, pt.position.data(), e.matrix);
                sceneBox.Widen({world[0], world[1], world[2], 1.0f});
            }
        SetExtents(e, box);
    }
    SetExtents(*scene, sceneBox);
}

void grComputeInitialView(grScene* scene, int, int, float fov, float* zNear, float* zFar, int setView)
{
    const float t = static_cast<float>(std::tan(fov * 0.5f * 0.017453289f));
    if (!scene)
        return;
    const float d = (t > -1e-7f && t < 1e-7f) ? 500.0f : scene->size * 1.1f / t;
    QRV_MakeIdentityMatrix(scene->initialView);
    scene->initialView[3][0] = -scene->center[0];
    scene->initialView[3][1] = -scene->center[1];
    scene->initialView[3][2] = -(scene->center[2] + d);
    if (setView == 1) {
        QRV_CopyMatrix(scene->view, scene->initialView);
        QRV_InvertMatrix(scene->viewInverse, scene->view);
    }
    if (*zNear > scene->size * 0.1f)
        *zNear = scene->size * 0.1f;
    if (*zFar < scene->size * 2.2f)
        *zFar = scene->size * 2.2f;
}

std::array<grSegment, 24> grSelectionSegments(const grVec4& min, const grVec4& max, float len)
{
    std::array<grSegment, 24> out;
    size_t n = 0;
    for (int corner = 0; corner < 8; corner++) {
        // Corners in the order (min x, min y, min z), (max x, min y, min z),
        // (min x, max y, min z), ... : bit k of the number picks max on axis k.
        grVec4 c{min[0], min[1], min[2], min[3]};
        float inward[3];
        for (size_t axis = 0; axis < 3; axis++) {
            const bool fromMax = corner & (1 << axis);
            c[axis] = fromMax ? max[axis] : min[axis];
            inward[axis] = fromMax ? -len : len;
        }
        for (size_t axis = 0; axis < 3; axis++) {
            grVec4 end = c;
            end[axis] += inward[axis];
            out[n++] = {c, end};
        }
    }
    return out;
}
