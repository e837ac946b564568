// SPDX-License-Identifier: MIT
// Clips a segment to the slab between two depths, moving its ends in place.
#include "navdetail.h"

namespace {

// Moves `from` along the segment towards `to` until its z is `z`.
void MoveTo(float from[3], const float to[3], float z)
{
    const float t = (z - from[2]) / (to[2] - from[2]);
    const float moved[3] = {from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t, z};
    std::memcpy(from, moved, sizeof moved);
}

}  // namespace

extern "C" int QRV_ClipZ(QRV_Vector a, QRV_Vector b, float z1, float z2)
{
    const float high = std::max(z1, z2), low = std::min(z1, z2);
    if (a[2] > low && a[2] < high && b[2] > low && b[2] < high)
        return 1;
    if ((a[2] > high && b[2] > high) || (a[2] < low && b[2] < low))
        return 0;
    float* first = a[2] >= b[2] ? a : b;
    float* second = first == a ? b : a;
    if (first[2] > high && first[2] != second[2])
        MoveTo(first, second, high);
    if (second[2] < low && first[2] != second[2]) {
        float end[3] = {second[0], second[1], second[2]};
        std::memcpy(second, first, sizeof end);
        MoveTo(second, end, low);
    }
    return 1;
}
