// SPDX-License-Identifier: MIT
#include "mathdetail.h"

// Swaps rows and columns of all sixteen elements; the local copy lets out be in.
extern "C" void QRV_TransposeMatrix(QRV_Matrix out, const QRV_Matrix in)
{
    qrvmath::Matrix r;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            r.m[i][j] = in[j][i];
    qrvmath::Store(out, r);
}
