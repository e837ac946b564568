// SPDX-License-Identifier: MIT
// The order in which an entity's geometry is drawn, written once for any
// sink of drawing calls: the renderer's sink issues OpenGL calls, a test's
// sink records them.
//
// Points, lines, triangles and quads go in one begin/end pair per type; the
// other types get a pair per primitive. Material, emission, shininess and
// normal are sent only when they change from the point before.
//
// A sink has: begin(type), end(), material(const grMaterial&),
// emission(const grVec4&), shininess(float), normal(const float*),
// vertex(const grVec4&).
#pragma once

#include <algorithm>

#include "scene.h"
#include "scenelog.h"

constexpr bool grBatched(int type)
{
    return type == GR_POINTS || type == GR_LINES || type == GR_TRIANGLES || type == GR_QUADS;
}

constexpr const char* grBatchName(int type)
{
    switch (type) {
    case GR_POINTS: return "Points";
    case GR_LINES: return "Lines";
    case GR_TRIANGLES: return "Triangles";
    default: return "Quads";
    }
}

template <class Sink>
void grWalkEntity(grEntity& entity, Sink& sink)
{
    static constexpr grVec4 kNoEmission{0, 0, 0, 1};
    sink.emission(kNoEmission);
    sink.shininess(0.0f);
    if (!entity.sorted)
        grSortEntityPrimitives(entity);

    const grMaterial* lastMaterial = nullptr;
    float lastNormal[3] = {0, 0, 0};
    grVec4 lastEmission = kNoEmission;
    float lastShininess = 0.0f;
    auto drawPoints = [&](const grPrimitive& prim) {
        for (const grPoint& pt : prim.points) {
            const grMaterial* m = pt.material;
            if (m && m != lastMaterial) {
                sink.material(*m);
                if (m->emission != lastEmission)
                    sink.emission(lastEmission = m->emission);
                if (m->shininess != lastShininess)
                    sink.shininess(lastShininess = m->shininess);
                lastMaterial = m;
            }
            if (pt.normal[0] != lastNormal[0] || pt.normal[1] != lastNormal[1] || pt.normal[2] != lastNormal[2]) {
                sink.normal(pt.normal.data());
                lastNormal[0] = pt.normal[0], lastNormal[1] = pt.normal[1], lastNormal[2] = pt.normal[2];
            }
            sink.vertex(pt.position);
        }
    };

    const auto& prims = entity.primitives;
    size_t i = 0;
    while (i < prims.size() && prims[i].type < 1)  // the never-drawn ones sort first
        i++;
    for (int type = 1; type < GR_NUM_TYPES; type++) {
        const size_t count = static_cast<size_t>(entity.typeCounts[static_cast<size_t>(type)]);
        if (count == 0)
            continue;
        const size_t end = std::min(prims.size(), i + count);
        if (grBatched(type)) {
            sink.begin(type);
            for (; i < end; i++)
                drawPoints(prims[i]);
            sink.end();
            grLogf("Batched %zu %s\n", count, grBatchName(type));
        } else {
            for (; i < end; i++) {
                sink.begin(type);
                drawPoints(prims[i]);
                sink.end();
            }
        }
    }
}
