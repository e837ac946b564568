// SPDX-License-Identifier: MIT
// Keeps an eye-space point (the eye looking along -z) inside the view volume.
#include "navdetail.h"

namespace {

// Clamps v into [-limit, limit]; true when it had to move.
bool Clamp(float& v, float limit)
{
    const float clamped = std::clamp(v, -limit, limit);
    const bool moved = clamped != v;
    v = clamped;
    return moved;
}

}  // namespace

extern "C" int QRV_KeepInClipVolume(QRV_Vector p, float fov, float aspect, float nearZ, float farZ)
{
    const float h = fov * 0.017453293f * 0.5f;
    const float sh = qrvmath::Sin(h), ch = qrvmath::Cos(h);
    const float ty = sh / ch;
    const float phi = static_cast<float>(std::atan2(static_cast<double>(aspect * sh), static_cast<double>(ch)));
    const float tx = qrvmath::Sin(phi) / qrvmath::Cos(phi);
    int moved = 0;
    if (-p[2] > farZ) {
        p[2] = -farZ;
        moved = 1;
    } else if (-p[2] < nearZ) {
        p[2] = -nearZ;  // the near plane alone does not count
    }
    const float d = -p[2];
    if (Clamp(p[1], std::fabs(ty * d)))
        moved = 1;
    if (Clamp(p[0], std::fabs(tx * d)))
        moved = 1;
    return moved;
}
