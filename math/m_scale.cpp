// SPDX-License-Identifier: MIT
// The matrix times a uniform scale: columns 0 to 2 of every row, the
// translation row included, multiplied by s.
#include "mathdetail.h"

extern "C" void QRV_ScaleMatrix(QRV_Matrix out, const QRV_Matrix in, float s)
{
    qrvmath::Matrix r;
    std::memcpy(r.m, in, sizeof r.m);
    for (auto& row : r.m)
        for (int j = 0; j < 3; j++)
            row[j] *= s;
    qrvmath::Store(out, r);
}
