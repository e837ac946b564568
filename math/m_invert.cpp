// SPDX-License-Identifier: MIT
// The inverse of a rigid motion: the rotation block transposed and the
// translation turned back. A block with scale or shear is not inverted.
#include "mathdetail.h"

extern "C" void QRV_InvertMatrix(QRV_Matrix out, const QRV_Matrix in)
{
    qrvmath::Matrix r = qrvmath::Identity();
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            r.m[i][j] = in[j][i];
    for (int j = 0; j < 3; j++)
        r.m[3][j] = -(in[3][0] * in[j][0]) - in[3][1] * in[j][1] - in[3][2] * in[j][2];
    qrvmath::Store(out, r);
}
