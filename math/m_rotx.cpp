// SPDX-License-Identifier: MIT
#include "mathdetail.h"

// Row vector y maps to (0, cos a, sin a), so a positive a turns y towards z.
extern "C" void QRV_MakeXRotationMatrix(QRV_Matrix m, float a)
{
    QRV_MakeIdentityMatrix(m);
    m[1][1] = qrvmath::Cos(a);
    m[1][2] = qrvmath::Sin(a);
    m[2][1] = -qrvmath::Sin(a);
    m[2][2] = qrvmath::Cos(a);
}
