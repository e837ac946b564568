// SPDX-License-Identifier: MIT
// Snaps a placement to the axes and to whole numbers.
#include "navdetail.h"

namespace {

// Only the dominant element of a row survives, as 1 or -1.
void SnapRow(float row[3])
{
    QRV_HighValuePassFilter(row, 3);
    for (int j = 0; j < 3; j++)
        if (row[j] != 0)
            row[j] = row[j] > 0 ? 1.0f : -1.0f;
}

float Nearest(float t)
{
    return t >= 0 ? std::trunc(t + 0.5f) : std::trunc(t - 0.5f);  // halves away from zero
}

}  // namespace

extern "C" void QRV_GridSnapMatrix(QRV_Matrix out, const QRV_Matrix in)
{
    qrvmath::Matrix r;
    std::memcpy(r.m, in, sizeof r.m);
    SnapRow(r.m[0]);
    float row[3];
    QRV_CrossProduct(row, r.m[0], r.m[1]);
    SnapRow(row);
    std::memcpy(r.m[2], row, sizeof row);
    QRV_CrossProduct(row, r.m[2], r.m[0]);
    SnapRow(row);
    std::memcpy(r.m[1], row, sizeof row);
    for (int j = 0; j < 3; j++)
        r.m[3][j] = Nearest(r.m[3][j]);
    qrvmath::Store(out, r);
}
