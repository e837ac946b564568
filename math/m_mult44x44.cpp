// SPDX-License-Identifier: MIT
#include "mathdetail.h"

// Row i of a times column j of b; the local r lets out alias a or b.
extern "C" void QRV_Mult44x44(QRV_Matrix out, const QRV_Matrix a, const QRV_Matrix b)
{
    qrvmath::Matrix r;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            r.m[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
    qrvmath::Store(out, r);
}
