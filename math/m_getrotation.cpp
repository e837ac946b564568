// SPDX-License-Identifier: MIT
#include "mathdetail.h"

// Copies the upper-left 3x3 block into an identity, dropping translation and the last column.
extern "C" void QRV_GetRotationMatrix(QRV_Matrix out, const QRV_Matrix in)
{
    qrvmath::Matrix r = qrvmath::Identity();
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            r.m[i][j] = in[i][j];
    qrvmath::Store(out, r);
}
