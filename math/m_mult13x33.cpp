// SPDX-License-Identifier: MIT
// A direction times the rotation and scale block: no translation.
#include "mathdetail.h"

extern "C" void QRV_Mult13x33(QRV_Vector out, const QRV_Vector v, const QRV_Matrix m)
{
    float r[3];
    for (int j = 0; j < 3; j++)
        r[j] = v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j];
    qrvmath::Store(out, r);
}
