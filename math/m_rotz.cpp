// SPDX-License-Identifier: MIT
#include "mathdetail.h"

// Row vector x maps to (cos a, sin a, 0), so a positive a turns x towards y.
extern "C" void QRV_MakeZRotationMatrix(QRV_Matrix m, float a)
{
    QRV_MakeIdentityMatrix(m);
    m[0][0] = qrvmath::Cos(a);
    m[0][1] = qrvmath::Sin(a);
    m[1][0] = -qrvmath::Sin(a);
    m[1][1] = qrvmath::Cos(a);
}
