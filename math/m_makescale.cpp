// SPDX-License-Identifier: MIT
#include "mathdetail.h"

// A diagonal matrix that scales along x, y and z, with no translation.
extern "C" void QRV_MakeScaleMatrix(QRV_Matrix m, float sx, float sy, float sz)
{
    QRV_MakeIdentityMatrix(m);
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = sz;
}
