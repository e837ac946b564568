// SPDX-License-Identifier: MIT
// A point times the matrix, translation included, without division.
#include "mathdetail.h"

extern "C" void QRV_Mult14x44(QRV_Vector out, const QRV_Vector v, const QRV_Matrix m)
{
    float r[3];
    for (int j = 0; j < 3; j++)
        r[j] = v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j] + m[3][j];
    qrvmath::Store(out, r);
}
