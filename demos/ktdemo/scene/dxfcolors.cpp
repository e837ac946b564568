// SPDX-License-Identifier: MIT
// The DXF colour index as materials: nine named colours, 24 hues in ten
// shades each, six greys, and white for 0 and 256.
#include <algorithm>

#include "loaders.h"

namespace {

constexpr grVec4 kNamed[9] = {
    {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 1, 1}, {0, 0, 1, 1},
    {1, 0, 1, 1}, {0.01f, 0.01f, 0.01f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.75f, 0.75f, 0.75f, 1},
};

// Base hues of indices 10, 20, ..., 240.
constexpr float kHues[24][3] = {
    {1, 0, 0},    {1, 0.25f, 0}, {1, 0.5f, 0}, {1, 0.75f, 0}, {1, 1, 0},    {0.7f, 1, 0},
    {0.5f, 1, 0}, {0.25f, 1, 0}, {0, 1, 0},    {0, 1, 0.25f}, {0, 1, 0.5f}, {0, 1, 0.75f},
    {0, 1, 1},    {0, 0.75f, 1}, {0, 0.5f, 1}, {0, 0.25f, 1}, {0, 0, 1},    {0.25f, 0, 1},
    {0.5f, 0, 1}, {0.75f, 0, 1}, {1, 0, 1},    {1, 0, 0.75f}, {1, 0, 0.5f}, {1, 0, 0.25f},
};

// Shades of a hue, in index order: the base b or its pale p, scaled.
constexpr float kShadeScale[5] = {1.0f, 0.65f, 0.5f, 0.3f, 0.15f};

constexpr float kGreys[6] = {0.01f, 0.18f, 0.36f, 0.54f, 0.72f, 0.7f};

void Set(grMaterial& m, const grVec4& rgba)
{
    m.color = m.ambient = m.diffuse = m.specular = rgba;
}

grVec4 Scaled(const grVec4& v, float s)
{
    return {v[0] * s, v[1] * s, v[2] * s, v[3] * s};
}

}  // namespace

void CreateMaterials(grMaterial* materials)
{
    Set(materials[0], {1, 1, 1, 1});
    Set(materials[256], {1, 1, 1, 1});
    for (int i = 0; i < 9; i++)
        Set(materials[1 + i], kNamed[i]);
    for (int k = 0; k < 24; k++) {
        const grVec4 base{kHues[k][0], kHues[k][1], kHues[k][2], 1.0f};
        grVec4 pale;
        for (size_t c = 0; c < 4; c++)
            pale[c] = std::min(base[c] * 0.5f + 0.5f, 1.0f);
        for (int shade = 0; shade < 5; shade++) {
            Set(materials[10 + 10 * k + 2 * shade], Scaled(base, kShadeScale[shade]));
            Set(materials[10 + 10 * k + 2 * shade + 1], Scaled(pale, kShadeScale[shade]));
        }
    }
    for (int i = 0; i < 6; i++)
        Set(materials[250 + i], {kGreys[i], kGreys[i], kGreys[i], 1});
}
