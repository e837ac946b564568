// SPDX-License-Identifier: MIT
#include "mathdetail.h"

// Row vector z maps to (sin a, 0, cos a), so a positive a turns z towards x.
extern "C" void QRV_MakeYRotationMatrix(QRV_Matrix m, float a)
{
    QRV_MakeIdentityMatrix(m);
    m[0][0] = qrvmath::Cos(a);
    m[0][2] = -qrvmath::Sin(a);
    m[2][0] = qrvmath::Sin(a);
    m[2][2] = qrvmath::Cos(a);
}
