// SPDX-License-Identifier: MIT
// A point times the matrix with the perspective division. Callers pass
// matrices whose w is not 0 for their points.
#include "mathdetail.h"

extern "C" void QRV_MultFull14x44(QRV_Vector out, const QRV_Vector v, const QRV_Matrix m)
{
    const float w = v[0] * m[0][3] + v[1] * m[1][3] + v[2] * m[2][3] + m[3][3];
    float r[3];
    for (int j = 0; j < 3; j++)
        r[j] = (v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j] + m[3][j]) / w;
    qrvmath::Store(out, r);
}
