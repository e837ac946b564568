// SPDX-License-Identifier: MIT
// Making scenes and ordering an entity's primitives for batched drawing.
#include "scene.h"

#include <algorithm>
#include <functional>
#include <new>

// Constructs scenes and entities with identity matrices and sizes a scene's vectors once in
// grNewScene. It orders an entity's primitives by type and then by material, so that primitives
// sharing both sit next to each other.
grEntity::grEntity()
{
    QRV_MakeIdentityMatrix(initialMatrix);
    QRV_MakeIdentityMatrix(matrix);
    QRV_MakeIdentityMatrix(inverse);
}

grScene::grScene()
{
    QRV_MakeIdentityMatrix(initialView);
    QRV_MakeIdentityMatrix(viewInverse);
    QRV_MakeIdentityMatrix(view);
    QRV_MakeIdentityMatrix(camera);
}

grScenePtr grNewScene(int numLights, int numEntities, int numMaterials)
{
    if (numLights < 0 || numEntities < 0 || numMaterials < 0)
        return nullptr;
    try {
        auto scene = std::make_unique<grScene>();
        scene->lights.resize(static_cast<size_t>(numLights));
        scene->entities.resize(static_cast<size_t>(numEntities));
        scene->materials.resize(static_cast<size_t>(numMaterials));
        return scene;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

const grMaterial* FirstMaterial(const grPrimitive& p)
{
    // A primitive without points has no material and compares as the null pointer.
    return p.points.empty() ? nullptr : p.points.front().material;
}

}  // namespace

int grPrimitiveCompare(const grPrimitive& a, const grPrimitive& b)
{
    if (a.type != b.type)
        return a.type < b.type ? -1 : 1;
    const grMaterial *ma = FirstMaterial(a), *mb = FirstMaterial(b);
    if (ma == mb)
        return 0;
    // std::less gives a total order on pointers, which a plain < does not guarantee for unrelated
    // objects; the order follows addresses, not material contents.
    return std::less<const grMaterial*>()(ma, mb) ? -1 : 1;
}

void grSortEntityPrimitives(grEntity& entity)
{
    auto& prims = entity.primitives;
    entity.typeCounts.fill(0);
    // On an empty list the lambda never runs, so front() is never called and the list counts as
    // one type.
    const bool oneType = std::all_of(prims.begin(), prims.end(),
                                     [&](const grPrimitive& p) { return p.type == prims.front().type; });
    if (!oneType)
        std::stable_sort(prims.begin(), prims.end(),
                         [](const grPrimitive& a, const grPrimitive& b) { return grPrimitiveCompare(a, b) < 0; });
    for (const grPrimitive& p : prims)
        if (p.type >= 0 && p.type < GR_NUM_TYPES)
            entity.typeCounts[static_cast<size_t>(p.type)]++;
    entity.sorted = 1;
}
